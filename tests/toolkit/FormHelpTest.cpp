// Where the help pop-up opens, and what it leaves behind.
#include "FormFixture.h"
#include "platform/Console.h"

namespace {

class FormHelpTest : public FormTest {
protected:
  // The parameters form's window: interior columns 6..75, rows 3..21.
  static WindowSpec BigWindow() {
    WindowSpec w;
    w.Left = 5, w.Top = 2, w.Width = 70, w.Height = 19;
    w.FrameBack = Magenta, w.Back = Blue, w.Fore = Yellow;
    w.FrameStyle = 3;
    return w;
  }

  // Edits the field until it waits, noting the screen then.
  void EditAndLook(FieldSpec& f) {
    SetStuckHandler([this] {
      Seen = Snapshot();
      PushKey(27);
    });
    int step = 1;
    uint8_t code = 0;
    EditFieldWithHelp(f, step, code, Stack);
  }
  // Snapshot holds 80 cells per row, with the character in the high byte and the attribute in the
  // low byte. col and row are 1-based.
  uint8_t SeenChar(int col, int row) const { return Seen[(row - 1) * 80 + col - 1] >> 8; }
  std::string SeenText(int row, int from, int to) const {
    std::string s;
    for (int c = from; c <= to; ++c)
      s += static_cast<char>(SeenChar(c, row));
    return s;
  }

  std::vector<uint16_t> Seen;
};

struct PlacementCase {
  const char* Name;
  uint16_t Col, Row;
  const char* Help[3];
  int Left, Top, Width, Height; // frame corner and interior size
};

// The field at column 21, row 2 of BigWindow is on screen column 26, row 4. Its pop-up frame then
// starts at column 26, on row 5 just below it. The width is the longest line plus two: 34 gives
// 36. The height counts the non-empty lines.
TEST_F(FormHelpTest, Placement) {
  static const std::string Fifty(50, 'x');
  const PlacementCase cases[] = {
      {"below",
       21,
       2,
       {"Enter the Communications Port that", "is connected", "to your modem."},
       26,
       5,
       36,
       3},
      {"above in the lower half", 21, 15, {"Line one", "Line two", "Line three"}, 26, 11, 12, 3},
      // Interior rows 3..21: the pop-up goes above once the field's row is past 3 + 19 / 2 + 2.
      {"lowest row below", 21, 11, {"Line one", "Line two", "Line three"}, 26, 14, 12, 3},
      {"highest row above", 21, 12, {"Line one", "Line two", "Line three"}, 26, 8, 12, 3},
      {"moved left of 74", 54, 2, {Fifty.c_str(), "y", "z"}, 22, 5, 52, 3},
      {"third line empty", 21, 2, {"Only two", "lines here", ""}, 26, 5, 12, 2},
      {"second and third empty", 21, 2, {"One line", "", ""}, 26, 5, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WindowSpec w = BigWindow();
    uint8_t skip = 0;
    OpenWindow(w, skip, Stack);
    FieldSpec f = Field(0, 1);
    f.Col = c.Col, f.Row = c.Row;
    for (int i = 0; i < 3; ++i)
      f.Help[i] = c.Help[i];
    DrawField(f);
    auto before = Snapshot();
    EditAndLook(f);
    // Right and bottom are the far frame edges: the corner plus the interior size plus one.
    int right = c.Left + c.Width + 1, bottom = c.Top + c.Height + 1;
    EXPECT_EQ(SeenChar(c.Left, c.Top), 0xDA);
    EXPECT_EQ(SeenChar(right, c.Top), 0xBF);
    EXPECT_EQ(SeenChar(c.Left, bottom), 0xC0);
    EXPECT_EQ(SeenChar(right, bottom), 0xD9);
    EXPECT_EQ(SeenText(c.Top + 1, c.Left + 2, c.Left + 1 + static_cast<int>(f.Help[0].size())),
              f.Help[0]);
    // The first interior cell, just inside the frame's top-left corner, is black on white.
    EXPECT_EQ(Seen[(c.Top) * 80 + c.Left] & 0xFF, (White & 7) * 16 + Black);
    // Comparing with the snapshot taken before the edit shows that the pop-up was removed and the
    // field restored.
    EXPECT_EQ(Snapshot(), before); // the pop-up is gone, the field as it was
    CloseWindow(w, Stack);
  }
}

TEST_F(FormHelpTest, OneCharacterLinesAreNotShown) {
  WindowSpec w = BigWindow();
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  FieldSpec f = Field(0, 1);
  f.Col = 21, f.Row = 2;
  f.Help[0] = "Some help";
  f.Help[1] = "x";
  f.Help[2] = "More";
  EditAndLook(f);
  // The one-character line keeps its row but stays blank. "More" is still on row 8, the third
  // pop-up row below the field.
  EXPECT_EQ(SeenChar(28, 7), ' ');
  EXPECT_EQ(SeenText(8, 28, 31), "More");
}

TEST_F(FormHelpTest, TypingGoesIntoTheFieldNotThePopup) {
  WindowSpec w = BigWindow();
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  FieldSpec f = Field(0, 3);
  f.Col = 21, f.Row = 2;
  f.Help[0] = "Help";
  Keys("ab");
  EditAndLook(f);
  // The typed letters appear on the field's own row 4, from column 26, while the pop-up is open.
  EXPECT_EQ(SeenText(4, 26, 28), "ab ");
}

TEST_F(FormHelpTest, ErrorBoxThenFieldStillEditedInTheForm) {
  WindowSpec w = BigWindow();
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  FieldSpec f = Field(0, 3);
  f.Col = 21, f.Row = 2;
  f.Brackets = MustFill;
  f.Help[0] = "Fill it";
  Keys("a{Enter}");
  // Fifteen virtual seconds later the error box has gone. b, c and d replace the single a and fill
  // the field, which lets it be left.
  ScriptKeyAfter(1500, 'b'); // after the error box has timed out
  ScriptKeyAfter(0, 'c');
  ScriptKeyAfter(0, 'd');
  std::string message;
  SetIdleHook([&] {
    if (ScreenText(22).find("Must Fill Field") != std::string::npos) message = "Must Fill Field";
  });
  int step = 1;
  uint8_t code = 0;
  EditFieldWithHelp(f, step, code, Stack);
  EXPECT_EQ(message, "Must Fill Field");
  EXPECT_EQ(f.Value, "bcd");
  EXPECT_EQ(code, ExitNext);
  EXPECT_EQ(ScreenText(4, 25, 29), " bcd "); // no brackets on a must-fill field
  EXPECT_EQ(Stack.Count, 2);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(FormHelpTest, SetupPutsCursorAndColourBack) {
  for (FormVariant v : {FormVariant::Veltran, FormVariant::Vsetup}) {
    SetFormVariant(v);
    WindowSpec w = BigWindow();
    uint8_t skip = 0;
    OpenWindow(w, skip, Stack);
    FieldSpec f = Field(0, 3);
    f.Col = 21, f.Row = 2;
    f.Help[0] = "Help";
    GotoXY(3, 4);
    Console().TextAttr = 0x4E;
    Keys("{Enter}");
    int step = 1;
    uint8_t code = 0;
    EditFieldWithHelp(f, step, code, Stack);
    // Under Vsetup the edit puts back the cursor position and text attribute it found. Under
    // Veltran the form's blue-and-yellow attribute stays.
    if (v == FormVariant::Vsetup) {
      EXPECT_EQ(WhereX(), 3);
      EXPECT_EQ(WhereY(), 4);
      EXPECT_EQ(Console().TextAttr, 0x4E);
    } else {
      EXPECT_EQ(Console().TextAttr, Blue * 16 + Yellow); // the form's colours
    }
    CloseWindow(w, Stack);
  }
}

} // namespace
