#include "platform/Frontend.h"

#include <limits>

#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Headless.h"
#include "platform/TextScreen.h"

namespace {
std::unique_ptr<Frontend> Installed;
constexpr int64_t NeverPresented = std::numeric_limits<int64_t>::min() / 2;
int64_t LastPresentMs = NeverPresented;

bool ScreenChanged() {
  return Screen().Dirty || (GraphicsOpen() && Graphics().Dirty);
}
} // namespace

Frontend& CurrentFrontend() {
  if (!Installed) Installed = MakeHeadlessFrontend();
  return *Installed;
}

void InstallFrontend(std::unique_ptr<Frontend> frontend) {
  Installed = frontend ? std::move(frontend) : MakeHeadlessFrontend();
  LastPresentMs = NeverPresented; // shows nothing yet
}

void PresentScreen() {
  CurrentFrontend().Present();
  LastPresentMs = MonotonicMs();
}

void PresentScreenIfDue() {
  const int64_t now = MonotonicMs();
  // A clock set back (tests) counts as due.
  if (now >= LastPresentMs && now - LastPresentMs < PresentBatchMs) return;
  if (ScreenChanged())
    PresentScreen();
  else
    LastPresentMs = now;
}

// A program that waits often while text pours in (its queue runs dry every
// few hundred characters) would otherwise send a whole picture each time.
int64_t PresentScreenBeforeWait() {
  const int64_t now = MonotonicMs();
  if (ScreenChanged() && now >= LastPresentMs && now - LastPresentMs < PresentBatchMs)
    return LastPresentMs + PresentBatchMs;
  PresentScreen();
  return std::numeric_limits<int64_t>::max();
}
