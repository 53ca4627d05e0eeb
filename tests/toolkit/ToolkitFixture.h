#pragma once
// A fresh PC and toolkit with drive C: on an empty temporary folder, the
// screen set up without CONFIG.FIL, and an empty window stack.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/TextScreen.h"
#include "tests/support/DriveTest.h"
#include "toolkit/Windows.h"

class ToolkitTest : public DriveTest {
protected:
  void SetUp() override {
    DriveTest::SetUp();
    ResetToolkit();
    SetStuckLimit(1000000);
    Dir = Drive.Root();
    InitScreen();
  }
  void TearDown() override {
    ResetToolkit();
    DriveTest::TearDown();
  }

  void WriteHostFile(const std::string& name, const std::string& content) {
    Drive.Put(name, content);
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
};
