#include "platform/Idle.h"

#include <algorithm>
#include <functional>
#include <poll.h>
#include <vector>

#include "platform/Break.h"
#include "platform/Clock.h"
#include "platform/Frontend.h"
#include "platform/SerialKit.h"

namespace {
// On the virtual clock a turn waits this long for a watched descriptor, so
// that a peer process has a chance to answer before a time-out runs out.
constexpr int VirtualTurnDescriptorMs = 1;

struct IdleState {
  std::vector<pollfd> Watched;
  std::function<void()> Hook;
  long Turns = 0;
  bool TurnsToDeadline = false;
};
IdleState TheIdle;

short PollEvents(short interest) {
  return static_cast<short>(((interest & IdleRead) ? POLLIN : 0) |
                            ((interest & IdleWrite) ? POLLOUT : 0));
}

// The watched descriptors worth waking for. One that already has its news
// (or hung up, or is closed) when the turn starts holds news the program
// chose not to take: waiting on it would end every turn at once and spin.
std::vector<pollfd> QuietDescriptors() {
  std::vector<pollfd> fds = TheIdle.Watched;
  std::vector<pollfd> quiet;
  if (fds.empty()) return quiet;
  if (poll(fds.data(), fds.size(), 0) < 0) return quiet;
  for (const pollfd& p : fds)
    if (p.revents == 0) quiet.push_back(pollfd{p.fd, p.events, 0});
  return quiet;
}

// As above, after the serial kit has had a second look at lines whose news
// came just after its first: a flood that arrives as the turn starts is
// taken in now rather than slept through.
std::vector<pollfd> QuietDescriptorsAfterService() {
  std::vector<pollfd> quiet = QuietDescriptors();
  if (quiet.size() == TheIdle.Watched.size()) return quiet;
  KitService();
  return QuietDescriptors();
}

// Hundredths a virtual turn moves the clock on.
long VirtualTurn(int64_t deadlineMs) {
  if (!TheIdle.TurnsToDeadline) return 1;
  const int64_t left = deadlineMs == NoDeadline
                           ? IdleTurnLimitMs
                           : std::min<int64_t>(deadlineMs - MonotonicMs(), IdleTurnLimitMs);
  return std::max<long>(1, static_cast<long>(left / 10));
}

int MsUntil(int64_t deadlineMs) {
  if (deadlineMs == NoDeadline) return -1;
  const int64_t left = deadlineMs - MonotonicMs();
  if (left <= 0) return 0;
  return left > 24 * 3600 * 1000 ? 24 * 3600 * 1000 : static_cast<int>(left);
}
} // namespace

void IdleUntil(int64_t deadlineMs) {
  ++TheIdle.Turns;
  deadlineMs = std::min(deadlineMs, PresentScreenBeforeWait());
  // The serial kit's queues move while the program waits, as under the
  // interrupt service.
  KitService();
  Frontend& frontend = CurrentFrontend();
  const std::vector<pollfd> quiet = QuietDescriptorsAfterService();
  const int count = static_cast<int>(quiet.size());
  if (VirtualClockActive()) {
    AdvanceVirtualClock(VirtualTurn(deadlineMs));
    // Also when every line holds unread news: the peer's own time runs on.
    frontend.WaitInput(TheIdle.Watched.empty() ? 0 : VirtualTurnDescriptorMs, quiet.data(), count);
  } else {
    frontend.WaitInput(MsUntil(deadlineMs), quiet.data(), count);
  }
  KitService();
  ActOnBreak();
  if (TheIdle.Hook) {
    // The hook may replace itself.
    auto hook = TheIdle.Hook;
    hook();
  }
}

void Idle() {
  IdleUntil(MonotonicMs() + IdleTurnLimitMs);
}

void WatchDescriptor(int fd, short interest) {
  if (fd < 0) return;
  if (interest == 0) {
    UnwatchDescriptor(fd);
    return;
  }
  for (pollfd& p : TheIdle.Watched)
    if (p.fd == fd) {
      p.events = PollEvents(interest);
      return;
    }
  TheIdle.Watched.push_back(pollfd{fd, PollEvents(interest), 0});
}

void UnwatchDescriptor(int fd) {
  std::erase_if(TheIdle.Watched, [fd](const pollfd& p) { return p.fd == fd; });
}

void AddIdleDescriptor(int fd) {
  WatchDescriptor(fd, IdleRead);
}

void RemoveIdleDescriptor(int fd) {
  UnwatchDescriptor(fd);
}

void ResetIdle() {
  TheIdle = IdleState{};
}

void SetVirtualTurnsToDeadline(bool on) {
  TheIdle.TurnsToDeadline = on;
}

void SetIdleHook(std::function<void()> hook) {
  TheIdle.Hook = std::move(hook);
}

long IdleTurns() {
  return TheIdle.Turns;
}
