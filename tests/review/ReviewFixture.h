#pragma once
// A fresh emulated PC whose drive C: is an empty temporary folder, the
// settings at their defaults, and small decoder programs to run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Dos.h"
#include "platform/HostSettings.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "platform/TextScreen.h"
#include "review/Review.h"
#include "startup/Config.h"
#include "startup/StartupState.h"
#include "tests/support/DriveTest.h"
#include "toolkit/Windows.h"

struct ReviewKey {
  uint8_t Code = 0, Scan = 0;
};
inline ReviewKey Ext(uint8_t scan) {
  return {0, scan};
}
inline const ReviewKey Esc{27, 0};

class ReviewTest : public DriveTest {
public:
  void SetUp() override {
    DriveTest::SetUp();
    SetStuckLimit(1000000);
    Dir = Drive.Root();
    ResetToolkit();
    ResetStartup();
    InitScreen();
    DefaultSettings();
    Config.UseDecoder = 1;
    Config.DecoderPath = "C:\\";
    Config.DecoderCommand = "decode VELTRANO.LOG VELTRANO.DEC";
    // Counts its runs, writes its parameters and the log it was given.
    Program("decode", "echo run >> RUNS\n"
                      "{ printf 'DECODED %s:%s\\r\\n' $# \"$*\"; cat \"$1\"; } > \"$2\"\n");
  }

  void TearDown() override {
    ResetStartup();
    ResetToolkit();
    DriveTest::TearDown();
  }

  // A shell script made executable, under a path relative to drive C:.
  void Program(const std::string& rel, const std::string& body, mode_t mode = 0755) {
    Put(rel, "#!/bin/sh\n" + body);
    chmod((Dir / rel).c_str(), mode);
  }
  void Put(const std::string& rel, const std::string& bytes) { Drive.Put(rel, bytes); }
  std::string Get(const std::string& rel) const { return Drive.Get(rel); }
  bool Exists(const std::string& rel) const { return Drive.Exists(rel); }
  int Runs() const {
    const std::string r = Get("RUNS");
    return static_cast<int>(std::count(r.begin(), r.end(), '\n'));
  }

  static uint32_t Stamp(int second, int minute = 0) {
    return PackDosTime(1991, 1, 5, 11, minute, second);
  }
  static void SetStamp(const std::string& name, uint32_t packed) {
    DosFile f;
    ASSERT_EQ(f.Open(name, DosFile::ReadWrite), 0) << name;
    f.SetTime(packed);
  }
  static uint32_t StampOf(const std::string& name) {
    DosFile f;
    uint32_t t = 0;
    if (f.Open(name, DosFile::Read) == 0) f.GetTime(t);
    return t;
  }

  // A log of sessions, each a header, its lines and the footer, ending in Ctrl-Z.
  static std::string Log(const std::vector<std::vector<std::string>>& sessions) {
    std::string text;
    int n = 0;
    for (const auto& lines : sessions) {
      ++n;
      text += std::string(21, '-') + " Access on: 01/0" + std::to_string(n) + "/1991 @ 10:00:00 " +
              std::string(21, '-') + "\r\n";
      for (const std::string& l : lines)
        text += l + "\r\n";
      text += std::string(27, '-') + " End of DUAT Session. " + std::string(27, '-') + "\r\n";
    }
    return text + "\x1A";
  }

  // Runs one review: the screen is kept before each key, the last one
  // before the closing Esc (given when the keys run out).
  std::vector<std::string> Review(const std::vector<ReviewKey>& keys = {}) {
    std::vector<std::string> shots;
    size_t next = 0;
    SetIdleHook([&] {
      shots.push_back(RawScreen());
      const ReviewKey k = next < keys.size() ? keys[next] : Esc;
      ++next;
      if (k.Code == 0)
        PushExtendedKey(k.Scan);
      else
        PushKey(k.Code);
    });
    ReviewLastSession();
    SetIdleHook(nullptr);
    EXPECT_EQ(GetCurrentDir(), "C:\\");
    return shots;
  }

  // The 25 rows of raw CP437, one per line.
  static std::string RawScreen() {
    std::string all;
    for (int row = 1; row <= 25; ++row)
      all += ScreenText(row) + "\n";
    return all;
  }
  static bool Holds(const std::vector<std::string>& shots, const std::string& text) {
    for (const std::string& s : shots)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  // Row (1-based) of a shot.
  static std::string Row(const std::string& shot, int row) {
    size_t at = 0;
    for (int i = 1; i < row; ++i)
      at = shot.find('\n', at) + 1;
    return shot.substr(at, shot.find('\n', at) - at);
  }

  std::filesystem::path Dir;
};
