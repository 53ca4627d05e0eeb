// Timed waits tell the idle wait when they run out, so that on the real
// clock they sleep through instead of waking every few milliseconds.
#include "ToolkitFixture.h"

#include <poll.h>

#include "platform/Clock.h"
#include "platform/Frontend.h"
#include "platform/Headless.h"
#include "platform/Idle.h"
#include "platform/TextScreen.h"
#include "toolkit/TextUtil.h"

namespace {

// The headless front-end, sleeping for real and keeping the time-outs asked.
struct SleepingFrontend : Frontend {
  std::vector<int>* Timeouts = nullptr;
  void Present() override { Screen().Dirty = false; }
  bool WaitInput(int timeoutMs, const pollfd*, int) override {
    Timeouts->push_back(timeoutMs);
    poll(nullptr, 0, timeoutMs < 0 ? 0 : timeoutMs);
    return false;
  }
};

class IdleDeadlineTest : public ToolkitTest {};

TEST_F(IdleDeadlineTest, TimedWaitsSleepUntilTheyRunOut) {
  struct Case {
    const char* Name;
    std::function<void()> Run;
  };
  WindowStack stack;
  const Case cases[] = {
      {"Wait",
       [] {
         bool escaped = false;
         Wait(15, 1, escaped);
       }},
      {"ErrorBox", [&] { ErrorBox("Late", 0, 15, stack); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<int> timeouts;
    auto owned = std::make_unique<SleepingFrontend>();
    owned->Timeouts = &timeouts;
    InstallFrontend(std::move(owned));
    UseRealClock();
    const int64_t start = MonotonicMs();
    c.Run();
    const int64_t took = MonotonicMs() - start;
    EXPECT_GE(took, 140);
    EXPECT_LT(took, 1500); // generous: a loaded machine wakes late
    std::vector<int> sleeps;
    for (int t : timeouts)
      if (t != 0) sleeps.push_back(t);
    ASSERT_FALSE(sleeps.empty());
    EXPECT_GT(sleeps.front(), IdleTurnLimitMs);
    EXPECT_LE(sleeps.size(), 3u);
    InstallFrontend(MakeHeadlessFrontend());
  }
}

} // namespace
