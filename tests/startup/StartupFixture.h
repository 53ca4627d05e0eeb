#pragma once
// A fresh emulated PC whose drive C: is an empty temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/HostSettings.h"
#include "platform/Idle.h"
#include "startup/MainMenu.h"
#include "startup/StartupState.h"
#include "startup/Veltran.h"

class StartupTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetPc();
    ResetHostSettings();
    std::string pattern = (std::filesystem::temp_directory_path() / "veltran-startup-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
    HostSettingsRecord& host = HostSettings();
    host.Drives['C'] = Dir.string();
    host.CurrentDrive = 'C';
    host.CurrentDir.assign(1, '\\'); // the root
    host.Lpt[1] = PrinterTarget{PrinterTarget::File, (Dir / "LPT1.PRN").string()};
    host.Adapter = AdapterKind::Vga;
    ResetStartupState();
    ResetMainMenuState();
    ResetMainMenuActions();
    ResetStartupPortCalls();
  }

  void TearDown() override {
    SetIdleHook(nullptr);
    ResetStartupState();
    ResetMainMenuActions();
    ResetStartupPortCalls();
    std::filesystem::remove_all(Dir);
  }

  std::filesystem::path File(const std::string& name) const { return Dir / name; }

  std::string ReadBytes(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void WriteBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }

  // Runs the program with the given parameters, keeping every distinct
  // screen seen while it waited. Returns its exit code.
  int Run(std::vector<std::string> params) {
    std::vector<char*> argv{const_cast<char*>("veltran")};
    for (std::string& p : params)
      argv.push_back(p.data());
    Screens.clear();
    ScreenTimes.clear();
    SetIdleHook([this] {
      std::string now;
      for (int row = 1; row <= 25; ++row)
        now += ScreenText(row) + "\n";
      if (Screens.empty() || Screens.back() != now) {
        Screens.push_back(now);
        ScreenTimes.push_back(MonotonicMs());
      }
      if (OnIdle) OnIdle();
    });
    int code = RunVeltran(static_cast<int>(argv.size()), argv.data());
    SetIdleHook(nullptr);
    return code;
  }

  // True when some screen seen during the run held the text.
  bool Seen(const std::string& text) const {
    for (const std::string& s : Screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  // Milliseconds from the first screen that held the text to the next one
  // without it; -1 when it was never seen or never went away.
  int64_t ShownMs(const std::string& text) const {
    for (size_t i = 0; i < Screens.size(); ++i) {
      if (Screens[i].find(text) == std::string::npos) continue;
      for (size_t j = i + 1; j < Screens.size(); ++j)
        if (Screens[j].find(text) == std::string::npos) return ScreenTimes[j] - ScreenTimes[i];
      return -1;
    }
    return -1;
  }

  std::filesystem::path Dir;
  std::vector<std::string> Screens; // 25 rows of raw CP437, one per line
  std::vector<int64_t> ScreenTimes; // MonotonicMs() when each was first seen
  std::function<void()> OnIdle;     // also called at every idle turn of a run
};
