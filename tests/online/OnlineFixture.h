#pragma once
// A fresh emulated PC whose drive C: is an empty temporary folder, with the
// default settings, the screen set up and the printer on a file.
#include <filesystem>
#include <string>

#include "online/AutoLogon.h"
#include "online/CaptureLog.h"
#include "online/InstallationId.h"
#include "online/Macros.h"
#include "platform/Clock.h"
#include "platform/HostSettings.h"
#include "platform/Idle.h"
#include "startup/Config.h"
#include "startup/StartupState.h"
#include "tests/support/DriveTest.h"
#include "toolkit/Windows.h"

class OnlineTest : public DriveTest {
protected:
  void SetUp() override {
    DriveTest::SetUp();
    ResetPc({1991, 3, 7, 9, 5, 30});
    Dir = Drive.Root();
    HostSettings().Lpt[1] = PrinterTarget{PrinterTarget::File, (Dir / "LPT1.PRN").string()};
    SetStuckLimit(1000000);
    ResetToolkit();
    ResetStartup();
    ResetInstallationId();
    DefaultSettings();
    InitScreen();
    for (MacroKey& m : MacroTable)
      m = MacroKey{};
    NewMacroForm = NewMacroFormFromHeap;
    CaptureLog.Close();
    ResetCaptureLine();
    AutoLogonActive = true;
    DecodedWxPending = true;
  }

  void TearDown() override {
    CaptureLog.Close();
    ResetStartup();
    ResetToolkit();
    NewMacroForm = NewMacroFormFromHeap;
    DriveTest::TearDown();
  }

  std::filesystem::path File(const std::string& name) const { return Dir / name; }
  std::string ReadBytes(const std::string& name) const { return Drive.Get(name); }
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    Drive.Put(name, bytes);
  }

  // Screen rows joined, for failure messages and searches.
  static bool OnScreen(const std::string& text) {
    return ScreenDump().find(text) != std::string::npos;
  }

  std::filesystem::path Dir;
};
