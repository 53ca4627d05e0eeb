/*
 * Entry point of the installer program. A --help or --version argument prints its text and exits.
 * Otherwise it loads the host settings, starts the terminal front end unless the front end is
 * headless, runs the installer and restores the terminal.
 */
#include <cstdio>
#include <string>
#include <string_view>

#include "installer/Vsetup.h"
#include "platform/Frontend.h"
#include "platform/HostSettings.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Any position counts, and the first such argument decides. Other arguments are ignored.
    if (arg == "--help" || arg == "--version") {
      std::string text = arg == "--help" ? VsetupUsageText() : VsetupVersionText();
      std::fputs(text.c_str(), stdout);
      return 0;
    }
  }

  std::string error;
  if (!LoadHostSettings(VsetupHostDefaults(), error)) {
    std::fprintf(stderr, "vsetup: %s\n", error.c_str());
    return 1;
  }
  if (HostSettings().FrontendName != "headless" && !StartTerminalFrontend(error)) {
    std::fprintf(stderr, "vsetup: %s\n", error.c_str());
    return 1;
  }
  int code = RunVsetup();
  RestoreTerminal();
  return code;
}
