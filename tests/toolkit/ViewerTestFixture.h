#pragma once
// The report viewer run on files in a temporary drive C:, one key per idle
// turn, with the screen and the read counts taken before each key.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "platform/Dos.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "toolkit/Viewer.h"

struct ViewerKey {
  uint8_t Code = 0, Scan = 0;
};
inline ViewerKey Ext(uint8_t scan) {
  return {0, scan};
}
inline ViewerKey Ch(char c) {
  return {static_cast<uint8_t>(c), 0};
}

struct ViewerShot {
  TextScreen Screen;
  ViewerStatsRecord Stats;
  size_t Tones = 0;
};

struct ViewArgs {
  std::string First = "C:\\REPORT.TXT", Second;
  uint8_t Left = 5, Top = 3;
  uint16_t W = 68;
  uint8_t H = 16;
  uint8_t Next = Scan::F3, Prev = Scan::F4, Swap = 0;
  std::string Mark = "- Access on:";
  uint8_t Sideways = 1;
  std::string FirstTitle, SecondTitle;
};

class ViewerTest : public ToolkitTest {
public:
  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_EQ(Printer.Open("C:\\PRINTER.OUT", DosFile::Write), 0);
  }

  // "Line 001\r\n" ... for lines from..to.
  static std::string Numbered(int from, int to, const std::string& tail = "\r\n") {
    std::string text;
    char line[32];
    for (int i = from; i <= to; ++i) {
      std::snprintf(line, sizeof line, "Line %03d", i);
      text += line + tail;
    }
    return text;
  }

  // Runs the viewer: shot i is taken before key i, the last one before the
  // closing Esc. before(i) runs just before key i is pressed.
  std::vector<ViewerShot> Run(const std::vector<ViewerKey>& keys, const ViewArgs& a = {},
                              std::function<void(size_t)> before = {}) {
    std::vector<ViewerShot> shots;
    size_t next = 0;
    SetIdleHook([&] {
      shots.push_back({Screen(), ViewerStats(), SpeakerLog().size()});
      if (before) before(next);
      const ViewerKey k = next < keys.size() ? keys[next] : Ch(27);
      ++next;
      if (k.Code == 0)
        PushExtendedKey(k.Scan);
      else
        PushKey(k.Code);
    });
    ViewReport(Stack, {.FirstFile = a.First,
                       .SecondFile = a.Second,
                       .Left = a.Left,
                       .Top = a.Top,
                       .TextWidth = a.W,
                       .PageHeight = a.H,
                       .NextMarkKey = a.Next,
                       .PrevMarkKey = a.Prev,
                       .SwapKey = a.Swap,
                       .MarkText = a.Mark,
                       .Sideways = a.Sideways != 0,
                       .Printer = &Printer,
                       .FirstTitle = a.FirstTitle,
                       .SecondTitle = a.SecondTitle});
    SetIdleHook({});
    return shots;
  }

  // Page row i (from 1) of a shot in the default window, blanks trimmed.
  static std::string Row(const ViewerShot& s, int i, int left = 5, int top = 3, int w = 68) {
    std::string text;
    for (int c = 0; c < w; ++c)
      text += static_cast<char>(s.Screen.Cells[top + i - 1][left + 1 + c].Ch);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  static std::vector<std::string> Rows(const ViewerShot& s, int h = 16) {
    std::vector<std::string> rows;
    for (int i = 1; i <= h; ++i)
      rows.push_back(Row(s, i));
    return rows;
  }
  static std::vector<std::string> Expect(int from, int to, int h = 16) {
    std::vector<std::string> rows;
    char line[32];
    for (int i = from; i <= to; ++i) {
      std::snprintf(line, sizeof line, "Line %03d", i);
      rows.push_back(line);
    }
    rows.resize(h);
    return rows;
  }
  static Cell At(const ViewerShot& s, int col, int row) { return s.Screen.Cells[row - 1][col - 1]; }
  // Row (from 1) of the scroll bar marker, 0 if none; marker gives its character.
  static int BarRow(const ViewerShot& s, uint8_t& marker, int h = 16, int col = 75, int top = 3) {
    int found = 0;
    for (int i = 1; i <= h; ++i) {
      const Cell c = At(s, col, top + i);
      if (c.Attr == 0x70) {
        found = i;
        marker = c.Ch;
      } else {
        EXPECT_EQ(c.Ch, 0xB2) << "bar row " << i;
        EXPECT_EQ(c.Attr, 0x07) << "bar row " << i;
      }
    }
    return found;
  }

  std::string PrinterText() {
    Printer.Close();
    std::ifstream in(Dir / "PRINTER.OUT", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  DosFile Printer;
};
