// The installer as a program: host defaults, --help and --version, the run.
#include "installer/Vsetup.h"

#include <cstdlib>
#include <filesystem>

#include "installer/Installer.h"

// Always returns 0, since RunInstaller reports nothing, whether the user installed or pressed Esc.
int RunVsetup() {
  RunInstaller();
  return 0;
}

// /proc/self/exe yields the running binary's path. When it cannot be read, A and B are left
// unmapped in these defaults. C is mapped only when HOME is set and not empty.
HostDefaults VsetupHostDefaults() {
  HostDefaults defaults;
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    defaults.Drives['A'] = self.parent_path().string();
    defaults.Drives['B'] = self.parent_path().string();
  }
  const char* home = std::getenv("HOME");
  if (home && *home) defaults.Drives['C'] = home;
  return defaults;
}

std::string VsetupUsageText() {
  return "Usage: vsetup [--help | --version]\n"
         "Installs Veltrano from its install set into a directory on the hard disk\n"
         "(by default C:\\VELTRANO). The program takes no other arguments.\n"
         "\n"
         "Drives: A: and B: are the folder holding vsetup (the install set);\n"
         "C: is your home folder ($HOME), so C:\\VELTRANO is ~/VELTRANO.\n"
         "The settings below override these.\n"
         "\n"
         "Start the installed copy with the launcher VELTRANO.BAT in the folder\n"
         "installed to (by default ~/VELTRANO/VELTRANO.BAT).\n"
         "\n" +
         HostSettingsHelp();
}

// The program's own release, then the product's version, as veltran says them.
std::string VsetupVersionText() {
  // VELTRAN_VERSION must be a string literal, since it is joined to the neighbouring literals at
  // compile time.
  return "vsetup " + std::string(SetupVersion) + " (VELTRAN " VELTRAN_VERSION ")\n";
}
