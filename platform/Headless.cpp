#include "platform/Headless.h"

#include <poll.h>

#include "platform/Clock.h"
#include "platform/Frontend.h"
#include "platform/Graphics.h"
#include "platform/TextScreen.h"

namespace {
HeadlessInput NoInput;
HeadlessInput* Input = &NoInput;

// A wait without a limit on the real clock, where scripted keys fall due.
constexpr int HeadlessTurnMs = 10;

class HeadlessFrontend : public Frontend {
public:
  void Present() override {
    Screen().Dirty = false;
    Graphics().Dirty = false;
  }

  bool WaitInput(int timeoutMs, const pollfd* extra, int extraCount) override {
    if (Input->DeliverDueKeys()) return true;
    if (VirtualClockActive()) {
      Input->NothingDue();
      // Virtual time passes only in Idle and Delay; only a peer on a
      // descriptor is worth a real wait.
      if (extraCount <= 0) return false;
    }
    if (timeoutMs == 0 && extraCount <= 0) return false;
    pollfd fds[16];
    const int count = extraCount < 16 ? extraCount : 16;
    for (int i = 0; i < count; ++i)
      fds[i] = pollfd{extra[i].fd, extra[i].events, 0};
    // Scripted keys fall due with time: look again soon.
    const bool ready = poll(fds, count, timeoutMs < 0 ? HeadlessTurnMs : timeoutMs) > 0;
    if (ready) Input->PeerSpoke();
    return ready;
  }
};
} // namespace

std::unique_ptr<Frontend> MakeHeadlessFrontend() {
  return std::make_unique<HeadlessFrontend>();
}

void SetHeadlessInput(HeadlessInput* input) {
  Input = input ? input : &NoInput;
}
