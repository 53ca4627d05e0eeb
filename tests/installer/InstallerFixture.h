#pragma once
// A fresh PC with drive A: (the diskette) and C: (the hard disk) on a
// throw-away folder, a log of the screens shown while the program waited,
// and key scripts written as text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "installer/Installer.h"
#include "platform/Dos.h"
#include "platform/Headless.h"
#include "platform/HostSettings.h"
#include "platform/Keyboard.h"

class InstallerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetPc();
    char tmpl[] = "/tmp/vsetup-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    Root = tmpl;
    std::filesystem::create_directories(Root + "/a");
    std::filesystem::create_directories(Root + "/c");
    ResetHostSettings();
    HostSettings().Drives['A'] = Root + "/a";
    HostSettings().Drives['C'] = Root + "/c";
    HostSettings().CurrentDrive = 'C';
    HostSettings().CurrentDir = "\\";
    SetIdleHook([this] {
      std::string s = ScreenDump();
      if (Screens.empty() || Screens.back() != s) Screens.push_back(s);
      if (OnIdle) OnIdle();
    });
  }
  void TearDown() override {
    SetIdleHook(nullptr);
    SetFormVariant(FormVariant::Veltran);
    SetTimeStampBase(TimeStampBase::Month);
    ResetHostSettings();
    std::filesystem::remove_all(Root);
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

  void Put(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Root + "/" + rel).parent_path());
    std::ofstream(Root + "/" + rel, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& rel) const {
    std::ifstream in(Root + "/" + rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Exists(const std::string& rel) const { return std::filesystem::exists(Root + "/" + rel); }

  // Every required file on the diskette, each holding its own name.
  void PutRequiredFiles() const {
    for (int n = 1; n <= RequiredFileCount; ++n)
      Put(std::string("a/") + InstallFileList[n], InstallFileList[n]);
  }

  bool Seen(const std::string& text) const {
    for (const std::string& s : Screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  // Plain characters, {Enter} {Esc} {F10} {CEnd} {Up} {Down}; keys after
  // {~} come one virtual second apart, so that a box that drops waiting
  // keys before it waits gets them.
  static void Keys(const std::string& script) {
    static const std::map<std::string, uint8_t> ext = {{"F1", Scan::F1},   {"F3", Scan::F3},
                                                       {"F10", Scan::F10}, {"CEnd", Scan::CtrlEnd},
                                                       {"Up", Scan::Up},   {"Down", Scan::Down}};
    static const std::map<std::string, char> plain = {{"Enter", 13}, {"Esc", 27}};
    long after = 0;
    for (size_t i = 0; i < script.size(); ++i) {
      uint8_t code = static_cast<uint8_t>(script[i]), scan = 0;
      if (script[i] == '{') {
        size_t end = script.find('}', i);
        std::string name = script.substr(i + 1, end - i - 1);
        i = end;
        if (name == "~") {
          after = 100;
          continue;
        }
        if (plain.count(name))
          code = static_cast<uint8_t>(plain.at(name));
        else
          code = 0, scan = ext.at(name);
      }
      ScriptKeyAfter(after, code, scan);
    }
  }

  std::string Root;
  std::vector<std::string> Screens;
  std::function<void()> OnIdle;
};
