#pragma once
// A fresh emulated PC whose drive C: is an empty temporary folder, with the
// default settings, the screen set up and the printer on a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "online/CaptureLog.h"
#include "online/InstallationId.h"
#include "online/Macros.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/HostSettings.h"
#include "platform/Idle.h"
#include "startup/Config.h"
#include "startup/StartupState.h"
#include "toolkit/Windows.h"

class OnlineTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetPc(1991, 3, 7, 9, 5, 30);
    ResetHostSettings();
    std::string pattern = (std::filesystem::temp_directory_path() / "veltran-online-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
    HostSettingsRecord& host = HostSettings();
    host.Drives['C'] = Dir.string();
    host.CurrentDrive = 'C';
    host.CurrentDir.assign(1, '\\');
    host.Lpt[1] = PrinterTarget{PrinterTarget::File, (Dir / "LPT1.PRN").string()};
    SetStuckLimit(1000000);
    ResetStartupState();
    ResetInstallationId();
    Config = ConfigRecord{};
    DefaultSettings();
    SetTimeStampBase(TimeStampBase::Month);
    InitScreen();
    for (MacroKey& m : MacroTable)
      m = MacroKey{};
    NewMacroForm = NewMacroFormFromHeap;
    CaptureLog.Close();
    ResetCaptureLine();
  }

  void TearDown() override {
    SetIdleHook(nullptr);
    CaptureLog.Close();
    ResetStartupState();
    NewMacroForm = NewMacroFormFromHeap;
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

  // Screen rows joined, for failure messages and searches.
  static bool OnScreen(const std::string& text) {
    return ScreenDump().find(text) != std::string::npos;
  }

  std::filesystem::path Dir;
};
