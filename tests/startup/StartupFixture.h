#pragma once
// A fresh emulated PC whose drive C: is an empty temporary folder, with the
// start-up layer as before the first start.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/HostSettings.h"
#include "startup/MainMenu.h"
#include "startup/StartupState.h"
#include "startup/Veltran.h"
#include "tests/support/DriveTest.h"
#include "toolkit/Windows.h"

class StartupTest : public DriveTest {
protected:
  void SetUp() override {
    DriveTest::SetUp();
    Dir = Drive.Root();
    HostSettingsRecord& host = HostSettings();
    host.Lpt[1] = PrinterTarget{PrinterTarget::File, (Dir / "LPT1.PRN").string()};
    host.Adapter = AdapterKind::Vga;
    ResetToolkit();
    ResetStartup();
  }

  void TearDown() override {
    ResetStartup();
    ResetToolkit();
    DriveTest::TearDown();
  }

  std::filesystem::path File(const std::string& name) const { return Dir / name; }
  std::string ReadBytes(const std::string& name) const { return Drive.Get(name); }
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    Drive.Put(name, bytes);
  }

  // Runs the program with the given parameters, keeping every distinct
  // screen seen while it waited. Returns its exit code.
  int Run(std::vector<std::string> params) {
    std::vector<char*> argv{const_cast<char*>("veltran")};
    for (std::string& p : params)
      argv.push_back(p.data());
    Log.Clear();
    SetIdleHook([this] {
      Log.Take();
      if (OnIdle) OnIdle();
    });
    int code = RunVeltran(static_cast<int>(argv.size()), argv.data());
    SetIdleHook(nullptr);
    return code;
  }

  bool Seen(const std::string& text) const { return Log.Seen(text); }
  int64_t ShownMs(const std::string& text) const { return Log.ShownMs(text); }

  std::filesystem::path Dir;
  ScreenLog Log;
  std::vector<std::string>& Screens = Log.Screens; // 25 rows of raw CP437, one per line
  std::function<void()> OnIdle;                    // also called at every idle turn of a run
};
