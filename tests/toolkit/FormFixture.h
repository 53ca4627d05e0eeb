#pragma once
// A form window on a fresh PC, key scripts written as text ("AB{Left}{F10}"),
// and a stall handler that notes where the cursor waits and then presses Esc.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ToolkitFixture.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "toolkit/Form.h"

class FormTest : public ToolkitTest {
protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    SetFormVariant(FormVariant::Veltran);
    SetStuckLimit(2000); // longer than an error box's ten seconds
    SetStuckHandler([this] {
      StallCol = Screen().CursorCol;
      StallRow = Screen().CursorRow;
      ++Stalls;
      PushKey(27);
    });
  }
  void TearDown() override {
    SetStuckHandler(nullptr);
    SetIdleHook(nullptr);
    SetFormVariant(FormVariant::Veltran);
    ToolkitTest::TearDown();
  }

  // Window at 5,5 with interior columns 6..65 and rows 6..15.
  static WindowSpec FormWindow() {
    WindowSpec w;
    w.Left = 5, w.Top = 5, w.Width = 60, w.Height = 10;
    w.FrameBack = Magenta, w.Back = Blue, w.Fore = Yellow;
    w.FrameStyle = 3;
    return w;
  }

  static FieldSpec Field(uint8_t kind, uint16_t len, std::string value = {}) {
    FieldSpec f;
    f.Kind = kind;
    f.Len = len;
    f.Col = 20;
    f.Row = 2;
    f.LabelFore = Yellow, f.LabelBack = Blue, f.EditFore = White, f.EditBack = Blue;
    f.Value = std::move(value);
    return f;
  }

  static void Keys(const std::string& script) {
    static const std::map<std::string, uint8_t> ext = {{"Left", Scan::Left},
                                                       {"Right", Scan::Right},
                                                       {"Up", Scan::Up},
                                                       {"Down", Scan::Down},
                                                       {"Home", Scan::Home},
                                                       {"End", Scan::End},
                                                       {"STab", Scan::ShiftTab},
                                                       {"Ins", Scan::Ins},
                                                       {"Del", Scan::Del},
                                                       {"CEnd", Scan::CtrlEnd},
                                                       {"F1", Scan::F1},
                                                       {"F3", Scan::F3},
                                                       {"F5", Scan::F5},
                                                       {"F10", Scan::F10},
                                                       {"AF1", Scan::AltF1},
                                                       {"AF10", 113},
                                                       {"SF1", 84}};
    static const std::map<std::string, char> plain = {
        {"BS", 8}, {"Tab", 9}, {"Enter", 13}, {"Esc", 27}};
    for (size_t i = 0; i < script.size(); ++i) {
      if (script[i] != '{') {
        ScriptKeys(std::string(1, script[i]));
        continue;
      }
      size_t end = script.find('}', i);
      std::string name = script.substr(i + 1, end - i - 1);
      if (plain.count(name))
        ScriptKeys(std::string(1, plain.at(name)));
      else
        ScriptExtended(ext.at(name));
      i = end;
    }
  }

  static int Beeps() {
    int n = 0;
    for (const Tone& t : SpeakerLog())
      n += t.Hz == 500;
    return n;
  }

  int StallCol = 0, StallRow = 0, Stalls = 0;
};
