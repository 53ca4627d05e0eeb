#pragma once
// A fresh PC with drive A: (the diskette) and C: (the hard disk) on a
// throw-away folder, a log of the screens shown while the program waited,
// and key scripts written as text.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "installer/Installer.h"
#include "platform/Dos.h"
#include "platform/Keyboard.h"
#include "tests/support/DriveTest.h"
#include "toolkit/Windows.h"

class InstallerTest : public DriveTest {
protected:
  void SetUp() override {
    DriveTest::SetUp();
    ResetToolkit();
    Root = Drive.Root().string();
    Drive.MapDrive('A', "a");
    Drive.MapDrive('C', "c");
    SetIdleHook([this] {
      Log.Take();
      if (OnIdle) OnIdle();
    });
  }
  void TearDown() override {
    ResetToolkit();
    DriveTest::TearDown();
  }

  // The toolkit and the screens as the installer starts them, with the
  // copying window open, copying from A to the given directory.
  void StartCopying(const std::string& destination) {
    SetTimeStampBase(TimeStampBase::Midnight);
    SetFormVariant(FormVariant::Vsetup);
    InitScreen();
    SetupStack = WindowStack();
    BuildInstallerScreens();
    uint8_t skip = 0;
    OpenWindow(CopyingWindow, skip, SetupStack);
    SourceDrive = "A";
    DestinationDir = destination;
  }

  void Put(const std::string& rel, const std::string& bytes) const { Drive.Put(rel, bytes); }
  std::string Get(const std::string& rel) const { return Drive.Get(rel); }
  bool Exists(const std::string& rel) const { return Drive.Exists(rel); }

  // Every required file on the diskette, each holding its own name.
  void PutRequiredFiles() const {
    for (int n = 1; n <= RequiredFileCount; ++n)
      Put(std::string("a/") + InstallFileList[n], InstallFileList[n]);
  }

  bool Seen(const std::string& text) const { return Log.Seen(text); }

  // Keys written as text: "{Enter}{CEnd}C:\\X{~}Y " (see ScriptText).
  static void Keys(const std::string& script) { ScriptText(script); }

  std::string Root;
  ScreenLog Log;
  std::vector<std::string>& Screens = Log.Screens;
  std::function<void()> OnIdle;
};
