#include "platform/Idle.h"

#include <algorithm>
#include <poll.h>
#include <vector>

#include "platform/Clock.h"
#include "platform/Frontend.h"
#include "platform/Headless.h"
#include "platform/SerialKit.h"

namespace {
// A real idle turn sleeps this long at most; input ends it earlier.
constexpr int RealTurnMs = 10;
// On the virtual clock a turn waits this long for a registered descriptor,
// so that a peer process has a chance to answer before a time-out runs out.
constexpr int VirtualTurnDescriptorMs = 1;

struct IdleState {
  std::vector<int> Descriptors;
  std::function<void()> Hook;
  long Turns = 0;
};
IdleState TheIdle;

// The registered descriptors worth waking for. One that is already readable
// (or hung up, or closed) when the turn starts holds news the program chose
// not to take: waiting on it would end every turn at once and spin.
std::vector<int> QuietDescriptors() {
  std::vector<pollfd> fds;
  for (int fd : TheIdle.Descriptors)
    fds.push_back(pollfd{fd, POLLIN, 0});
  std::vector<int> quiet;
  if (fds.empty()) return quiet;
  if (poll(fds.data(), fds.size(), 0) < 0) return quiet;
  for (const pollfd& p : fds)
    if (p.revents == 0) quiet.push_back(p.fd);
  return quiet;
}
} // namespace

void Idle() {
  ++TheIdle.Turns;
  PresentScreen();
  // The serial kit's queues move while the program waits, as under the
  // interrupt service.
  KitService();
  Frontend& frontend = CurrentFrontend();
  const std::vector<int> quiet = QuietDescriptors();
  const int* fds = quiet.data();
  const int count = static_cast<int>(quiet.size());
  if (VirtualClockActive()) {
    AdvanceVirtualClock(1);
    frontend.WaitInput(count > 0 ? VirtualTurnDescriptorMs : 0, fds, count);
  } else {
    frontend.WaitInput(RealTurnMs, fds, count);
  }
  KitService();
  if (TheIdle.Hook) {
    // The hook may replace itself.
    auto hook = TheIdle.Hook;
    hook();
  }
}

void AddIdleDescriptor(int fd) {
  auto& fds = TheIdle.Descriptors;
  if (fd >= 0 && std::find(fds.begin(), fds.end(), fd) == fds.end()) fds.push_back(fd);
}

void RemoveIdleDescriptor(int fd) {
  std::erase(TheIdle.Descriptors, fd);
}

void ResetIdle() {
  TheIdle = IdleState{};
}

void SetIdleHook(std::function<void()> hook) {
  TheIdle.Hook = std::move(hook);
}

long IdleTurns() {
  return TheIdle.Turns;
}
