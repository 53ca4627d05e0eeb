#pragma once
// A fresh emulated PC with drive C: on an empty temporary folder, the screen
// set up without CONFIG.FIL, and an empty window stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Console.h"
#include "platform/Headless.h"
#include "platform/HostSettings.h"
#include "platform/TextScreen.h"
#include "toolkit/Windows.h"

class ToolkitTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetPc();
    SetStuckLimit(1000000);
    Dir = std::filesystem::temp_directory_path() /
          ("toolkit-test-" + std::to_string(::getpid()) + "-" + std::to_string(++Serial));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    HostSettings().Drives['C'] = Dir.string();
    HostSettings().CurrentDrive = 'C';
    HostSettings().CurrentDir = "\\";
    SetTimeStampBase(TimeStampBase::Month);
    InitScreen();
  }
  void TearDown() override {
    DirectVideo = true;
    Console().DirectVideo = true;
    std::filesystem::remove_all(Dir);
  }

  void WriteHostFile(const std::string& name, const std::string& content) {
    std::ofstream(Dir / name, std::ios::binary) << content;
  }

  // Every cell of the screen, for before/after comparisons.
  static std::vector<uint16_t> Snapshot() {
    std::vector<uint16_t> cells;
    for (int r = 0; r < ScreenRows; ++r)
      for (int c = 0; c < ScreenCols; ++c) {
        Cell cell = PeekCell(c, r);
        cells.push_back(static_cast<uint16_t>(cell.Ch << 8 | cell.Attr));
      }
    return cells;
  }

  // A screen where every cell differs, so that a lost restore shows.
  static void PaintScreen() {
    for (int r = 0; r < ScreenRows; ++r)
      for (int c = 0; c < ScreenCols; ++c)
        PokeCell(c, r, static_cast<uint8_t>('A' + (r + c) % 26),
                 static_cast<uint8_t>((r * 7 + c) % 128));
  }

  std::filesystem::path Dir;
  WindowStack Stack;
  static inline int Serial = 0;
};
