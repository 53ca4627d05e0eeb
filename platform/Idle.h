#pragma once
// The one place where a polling loop gives up the CPU when it has nothing to do.
#include <functional>

// Flushes screen changes to the front-end, then sleeps in poll() on the
// terminal (and any registered descriptors) for a few milliseconds, or moves
// the virtual clock on by one hundredth.
void Idle();

// Extra descriptors that should wake an idle turn (a serial line, say). One
// that is already readable when a turn starts does not end that turn: the
// program has seen it and chosen to wait.
void AddIdleDescriptor(int fd);
void RemoveIdleDescriptor(int fd);

// Forgets the registered descriptors, the idle hook and the turn count (tests).
void ResetIdle();
