#pragma once
// The machine's "jumpers": which host folder is each drive, where printer
// output goes, which graphics adapter is fitted. Read from the environment
// (VELTRAN_* variables) and from a host configuration file; see README.
#include <map>
#include <string>

enum class AdapterKind { None, Ega, Vga, Ibm3270 };

constexpr int DefaultEscWaitMs = 250, MinEscWaitMs = 10, MaxEscWaitMs = 2000;

struct PrinterTarget {
  enum Kind { Queue, Device, File } Type = File;
  std::string Where; // queue name (empty = default queue), device or file path
};

struct HostSettingsRecord {
  std::map<char, std::string> Drives; // 'A'..'Z' -> host folder
  char CurrentDrive = 'C';
  std::string CurrentDir; // DOS path without drive, "\" = root
  PrinterTarget Lpt[3];   // [1], [2] used
  AdapterKind Adapter = AdapterKind::Vga;
  std::string FrontendName = "terminal"; // "terminal" or "headless"
  // How long Esc waits for a letter (Alt-letter) or the rest of a key's
  // sequence before it counts alone.
  int EscWaitMs = DefaultEscWaitMs;
  std::map<std::string, std::string> Raw; // every key seen, for later layers
  std::string StartDir;                   // host folder the program was started in
};

HostSettingsRecord& HostSettings();

// Program defaults the settings start from before the environment and the
// file are applied (each program has its own: veltran maps C: to the folder
// it was started in, vsetup maps A: and B: to its install set).
struct HostDefaults {
  std::map<char, std::string> Drives;
};

// Loads defaults, then the file named by VELTRAN_HOSTCONF (or
// ~/.config/veltran/host.conf when present), then the environment.
// Returns false with a message in error on a malformed setting.
bool LoadHostSettings(const HostDefaults& defaults, std::string& error);

// Help text listing every host setting with its default, for --help.
std::string HostSettingsHelp();

// Back to the power-on record without reading the file or the environment
// (also what HostSettings() holds before LoadHostSettings): C: is the host's
// current folder and current at its root, printers write LPT1.PRN and
// LPT2.PRN there, VGA, terminal front-end. For tests.
void ResetHostSettings();
