#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Frontend.h"
#include "platform/HostSettings.h"
#include "platform/SerialKit.h"
#include "startup/Veltran.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "--version") {
      std::string text = arg == "--help" ? UsageText() : VersionText();
      std::fputs(text.c_str(), stdout);
      return 0;
    }
  }

  // Drive C: is the folder the program was started in.
  HostDefaults defaults;
  std::error_code ec;
  defaults.Drives['C'] = std::filesystem::current_path(ec).string();
  std::string error;
  if (!LoadHostSettings(defaults, error)) {
    std::fprintf(stderr, "veltran: %s\n", error.c_str());
    return 1;
  }
  if (HostSettings().FrontendName != "headless" && !StartTerminalFrontend(error)) {
    std::fprintf(stderr, "veltran: %s\n", error.c_str());
    return 1;
  }
  int code = RunVeltran(argc, argv);
  RestoreTerminal();
  // Why a serial line could not be used, now that the screen is the shell's.
  for (uint16_t port = 1; port <= 4; ++port)
    if (!KitLineProblem(port).empty())
      std::fprintf(stderr, "veltran: %s\n", KitLineProblem(port).c_str());
  return code;
}
