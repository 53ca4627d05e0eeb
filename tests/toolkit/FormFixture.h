#pragma once
// A form window on a fresh PC, key scripts written as text ("AB{Left}{F10}"),
// and a stall handler that notes where the cursor waits and then presses Esc.
#include <gtest/gtest.h>

#include <string>

#include "ToolkitFixture.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "toolkit/Form.h"

class FormTest : public ToolkitTest {
protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    SetStuckLimit(2000); // longer than an error box's ten seconds
    SetStuckHandler([this] {
      StallCol = Screen().CursorCol;
      StallRow = Screen().CursorRow;
      ++Stalls;
      PushKey(27);
    });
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

  // Keys written as text: "AB{Left}{F10}" (see ScriptText).
  static void Keys(const std::string& script) { ScriptText(script); }

  static int Beeps() {
    int n = 0;
    for (const Tone& t : SpeakerLog())
      n += t.Hz == 500;
    return n;
  }

  int StallCol = 0, StallRow = 0, Stalls = 0;
};
