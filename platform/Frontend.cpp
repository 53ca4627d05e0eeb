#include "platform/Frontend.h"

#include "platform/Headless.h"

namespace {
std::unique_ptr<Frontend> Installed;
} // namespace

Frontend& CurrentFrontend() {
  if (!Installed) Installed = MakeHeadlessFrontend();
  return *Installed;
}

void InstallFrontend(std::unique_ptr<Frontend> frontend) {
  Installed = frontend ? std::move(frontend) : MakeHeadlessFrontend();
}
