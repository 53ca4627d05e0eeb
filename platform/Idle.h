#pragma once
// The one place where a polling loop gives up the CPU when it has nothing to do.
#include <cstdint>
#include <functional>
#include <limits>

// One idle turn: flushes screen changes to the front-end, then sleeps in
// poll() until a key, news on a watched descriptor, or the deadline, or on
// the virtual clock moves time on by one hundredth.
//
// IdleUntil is the wait that declares its deadline (on the MonotonicMs
// scale): a loop that waits for input only passes NoDeadline and sleeps
// until something happens, one with a time-out passes when it runs out.
// Idle() is for a loop that watches a clock of its own without saying when
// it wants to look again: its turns last IdleTurnLimitMs at most, so its
// time-outs and blinks stay within that of their length.
constexpr int64_t NoDeadline = std::numeric_limits<int64_t>::max();
constexpr int IdleTurnLimitMs = 100;
void IdleUntil(int64_t deadlineMs);
void Idle();

// Descriptors that end an idle turn: a line with bytes to read (IdleRead)
// or with room again for queued output (IdleWrite). Watching a descriptor
// again replaces its interest. One that already has the news when a turn
// starts does not end that turn: the program has seen it and chosen to wait.
enum IdleInterest : short { IdleRead = 1, IdleWrite = 2 };
void WatchDescriptor(int fd, short interest);
void UnwatchDescriptor(int fd);
// The same for read interest alone.
void AddIdleDescriptor(int fd);
void RemoveIdleDescriptor(int fd);

// Called at the end of every idle turn (a test inspects the screen while
// the program waits); the hook may replace itself.
void SetIdleHook(std::function<void()> hook);
// Idle turns taken since ResetIdle.
long IdleTurns();

// On the virtual clock a turn moves time on by one hundredth. Turned on, a
// turn moves it straight on to the wait's deadline, at most IdleTurnLimitMs
// (a wait without one counts as that long): the same time-outs in a tenth
// of the turns, for runs of many inputs a second (fuzzing). Scripted keys
// then come up to a turn late.
void SetVirtualTurnsToDeadline(bool on);

// Forgets the watched descriptors, the idle hook, the turn count and the
// setting above (tests).
void ResetIdle();
