#include "platform/Frontend.h"

#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Headless.h"
#include "platform/TextScreen.h"

namespace {
std::unique_ptr<Frontend> Installed;
int64_t LastPresentMs = 0;
} // namespace

Frontend& CurrentFrontend() {
  if (!Installed) Installed = MakeHeadlessFrontend();
  return *Installed;
}

void InstallFrontend(std::unique_ptr<Frontend> frontend) {
  Installed = frontend ? std::move(frontend) : MakeHeadlessFrontend();
  LastPresentMs = MonotonicMs();
}

void PresentScreen() {
  CurrentFrontend().Present();
  LastPresentMs = MonotonicMs();
}

void PresentScreenIfDue() {
  const int64_t now = MonotonicMs();
  // A clock set back (tests) counts as due.
  if (now >= LastPresentMs && now - LastPresentMs < PresentBatchMs) return;
  if (Screen().Dirty || (GraphicsOpen() && Graphics().Dirty))
    PresentScreen();
  else
    LastPresentMs = now;
}
