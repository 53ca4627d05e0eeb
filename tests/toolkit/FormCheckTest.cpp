// Checks and formatting when a field is left with Enter.
#include "FormFixture.h"

namespace {

// One field left with a single scripted Enter. A refused value stalls, and the fixture's stuck
// handler then presses Esc.
struct LeaveCase {
  const char* Name;
  uint8_t Kind;
  uint16_t Len;
  uint8_t Decimals, Justify, Brackets;
  char Fill;
  const char* Value;
  const char* Expected; // value after Enter, or after the stall's Esc
  const char* Message;  // error box text, "" for none
  bool Accepted;        // left with Enter rather than kept in the field
  int Beeps;
};

// Refused cases show the value after that Esc. "integer too big" keeps "40000" in the field, and
// Esc pads it to six as "40000 ".
const LeaveCase Cases[] = {
    {"feb 30 1992", 8, 10, 0, 0, 1, ' ', "02/30/1992", "02/30/1992", "Invalid Day", false, 1},
    {"feb 29 1992", 8, 10, 0, 0, 1, ' ', "02/29/1992", "02/29/1992", "", true, 0},
    {"feb 29 1990", 8, 10, 0, 0, 1, ' ', "02/29/1990", "02/29/1990", "Invalid Day", false, 1},
    {"month 13", 8, 10, 0, 0, 1, ' ', "13/01/1991", "13/01/1991", "Invalid Month", false, 1},
    {"april 31", 8, 10, 0, 0, 1, ' ', "04/31/1991", "04/31/1991", "Invalid Day", false, 1},
    {"two-digit year", 8, 10, 0, 0, 1, ' ', "12/25/91  ", "12/25/1991", "", true, 0},
    {"year before 1900", 8, 10, 0, 0, 1, ' ', "01/05/1850", "01/05/1918", "", true, 0},
    {"leading blank month", 8, 10, 0, 0, 1, ' ', " 1/05/1991", " 1/05/1991", "", true, 0},
    {"no date allowed", 8, 10, 0, 0, 1, ' ', "99/99/9999", "99/99/9999", "", true, 0},
    {"no date refused", 8, 10, 1, 0, 1, ' ', "99/99/9999", "99/99/9999", "Invalid Month", false, 1},
    {"integer", 6, 6, 0, 0, 1, ' ', "-32768", "-32768", "", true, 0},
    {"integer too big", 6, 6, 0, 0, 1, ' ', "40000", "40000 ", "", false, 1},
    {"integer left", 6, 6, 0, 2, 1, ' ', "+0012", "12    ", "", true, 0},
    {"real padded", 7, 10, 2, 0, 1, ' ', "12.5", "     12.50", "", true, 0},
    {"real cut", 7, 10, 2, 0, 1, ' ', "1.239", "      1.23", "", true, 0},
    {"real sign after", 7, 10, 2, 0, 1, ' ', "3-", "     -3.00", "", true, 0},
    {"real lone sign", 7, 10, 2, 0, 1, ' ', "-", "      0.00", "", true, 0},
    {"real no decimals", 7, 6, 0, 0, 1, ' ', "7.9", "     7", "", true, 0},
    {"real two points", 7, 10, 2, 0, 1, ' ', "1.2.3", "1.2.3     ", "", false, 1},
    {"real too wide", 7, 5, 2, 0, 1, ' ', "999.5", "999.5", "", false, 1},
    {"real past the range", 7, 12, 0, 0, 1, ' ', "123456789", "123456789   ", "", false, 1},
    {"real past the range by a fraction", 7, 12, 0, 0, 1, ' ', "99999999.5", "99999999.5  ", "",
     false, 1},
    {"real top of the range", 7, 12, 1, 0, 1, ' ', "-99999999", " -99999999.0", "", true, 0},
    {"real takes no fill", 7, 6, 0, 0, 1, '0', "12", "    12", "", true, 0},
    {"right", 0, 5, 0, 1, 1, ' ', "AB", "   AB", "", true, 0},
    {"left", 0, 5, 0, 2, 1, ' ', "  AB", "AB   ", "", true, 0},
    {"centre in 50", 0, 60, 0, 3, 1, ' ', "AB",
     "                        AB                                  ", "", true, 0},
    {"centre in a narrow field", 0, 10, 0, 3, 1, ' ', "AB", "    AB    ", "", true, 0},
    {"fill after right", 5, 4, 0, 1, 1, '0', "12", "0012", "", true, 0},
    {"fill an emptied field", 5, 1, 0, 1, 1, '0', "", "0", "", true, 0},
    {"fill without justify", 0, 4, 0, 0, 1, '-', "A B", "A-B-", "", true, 0},
};

class FormLeaveTest : public FormTest, public ::testing::WithParamInterface<LeaveCase> {};

// The field sits at column 20, row 2 of a window whose interior starts at screen column 6, row 6.
// It is drawn from screen column 25 on row 7, which is what the screen check below reads.
TEST_P(FormLeaveTest, Enter) {
  const LeaveCase& c = GetParam();
  WindowSpec w = FormWindow();
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  FieldSpec f = Field(c.Kind, c.Len, c.Value);
  f.Decimals = c.Decimals;
  f.Justify = c.Justify;
  f.Brackets = c.Brackets;
  f.FillChar = c.Fill;
  std::string message;
  // Error boxes time out, so row 22 is scanned at every idle turn, and the last message seen is
  // kept.
  SetIdleHook([&] {
    for (const char* m : {"Invalid Day", "Invalid Month", "Must Fill Field"})
      if (ScreenText(22).find(m) != std::string::npos) message = m;
  });
  Keys("{Enter}");
  int step = 1;
  uint8_t code = 0;
  EditFieldWithHelp(f, step, code, Stack);
  EXPECT_EQ(f.Value, c.Expected);
  EXPECT_EQ(message, c.Message);
  EXPECT_EQ(code, c.Accepted ? ExitNext : ExitEsc);
  // A refused value means exactly one stall, when the field waits after its error and beep.
  EXPECT_EQ(Stalls, c.Accepted ? 0 : 1);
  EXPECT_EQ(Beeps(), c.Beeps);
  if (c.Accepted) { // the screen shows the formatted value
    // At most 40 columns are compared. For "centre in 50", whose field is 60 wide, only the first
    // 40 characters of the expected value are checked. Shorter values are padded with blanks to
    // the field's length.
    EXPECT_EQ(ScreenText(7, 25, 24 + std::min<int>(c.Len, 40)),
              std::string(c.Expected).append(80, ' ').substr(0, std::min<int>(c.Len, 40)));
  }
}

// gtest accepts only letters, digits and underscores in names, so "feb 30 1992" becomes
// "feb_30_1992".
INSTANTIATE_TEST_SUITE_P(Checks, FormLeaveTest, ::testing::ValuesIn(Cases), [](const auto& info) {
  std::string n = info.param.Name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

TEST_F(FormTest, FailedCheckPutsTheCursorOnTheFirstPosition) {
  WindowSpec w = FormWindow();
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  FieldSpec f = Field(8, 10, "02/30/1992");
  Keys("{Tab}{Enter}");
  int step = 1;
  uint8_t code = 0;
  EditFieldWithHelp(f, step, code, Stack);
  // Despite the Tab typed first, the refused date waits at screen column 25, the field's first
  // position.
  EXPECT_EQ(StallCol - 24, 1);
  EXPECT_EQ(StallRow, 7);
}

TEST_F(FormTest, EscSkipsTheKindCheckButNotTheFormatting) {
  WindowSpec w = FormWindow();
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  FieldSpec date = Field(8, 10, "13/40/1991");
  FieldSpec text = Field(0, 5, "AB");
  text.Justify = JustifyRight;
  text.FillChar = '.';
  // Each field is left with Esc alone. The date's impossible month and day raise no beep. The text
  // is still justified right and filled, giving "...AB".
  for (FieldSpec* f : {&date, &text}) {
    Keys("{Esc}");
    int step = 1;
    uint8_t code = 0;
    EditFieldWithHelp(*f, step, code, Stack);
    EXPECT_EQ(code, ExitEsc);
  }
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(date.Value, "13/40/1991");
  EXPECT_EQ(text.Value, "...AB");
  EXPECT_EQ(ScreenText(7, 25, 29), "...AB");
}

TEST_F(FormTest, LeftAlignedIntegerLosesATypedZero) {
  WindowSpec w = FormWindow();
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  FieldSpec f = Field(6, 6);
  f.Justify = JustifyLeft;
  // Typing a lone 0 into a left-justified integer field leaves six blanks after Enter.
  Keys("0{Enter}");
  int step = 1;
  uint8_t code = 0;
  EditFieldWithHelp(f, step, code, Stack);
  EXPECT_EQ(code, ExitNext);
  EXPECT_EQ(f.Value, "      ");
}

struct MustFillCase {
  const char* Keys;
  const char* Value;
  uint8_t Code; // with which the field is finally left
  bool Message; // "Must Fill Field" shown, then XYZ typed over it
};

TEST_F(FormTest, MustFillWhateverKeyLeftIt) {
  const MustFillCase cases[] = {
      {"{Enter}", "AB", ExitNext, true}, {"{Esc}", "AB", ExitNext, true},
      {"{AF10}", "AB", ExitNext, true},  {"{F1}", "AB", ExitNext, true},
      {"{BS}", "AB", ExitNext, true},    {"{Up}", "", ExitNext, true},
      {"{Esc}", "ABC", ExitEsc, false},  {"{AF10}", "ABC", ExitEsc, false},
      {"{F1}", "ABC", ExitF1, false},    {"{Up}", "ABC", ExitPrevious, false},
      {"{Esc}", "AB C", ExitEsc, false}, {"{Enter}", "A  ", ExitNext, true},
  };
  WindowSpec w = FormWindow();
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keys + std::string(" on '") + c.Value + "'");
    ResetSpeaker();
    // The field is at least three long, so "AB" leaves it unfilled while "ABC" and "AB C" fill it.
    FieldSpec f = Field(0, static_cast<uint16_t>(std::max<size_t>(3, strlen(c.Value))), c.Value);
    f.Brackets = MustFill;
    bool shown = false;
    SetIdleHook([&] { shown |= ScreenText(22).find("Must Fill Field") != std::string::npos; });
    Keys(c.Keys);
    // 1500 hundredths is fifteen virtual seconds, past the error box's ten. X, Y and Z then
    // replace the refused value, and Enter is never typed again.
    if (c.Message) {
      ScriptKeyAfter(1500, 'X'); // after the error box has timed out
      ScriptKeyAfter(0, 'Y');
      ScriptKeyAfter(0, 'Z');
    }
    int step = 1;
    // Starting code at 99 makes a case that never sets it fail.
    uint8_t code = 99;
    EditFieldWithHelp(f, step, code, Stack);
    EXPECT_EQ(shown, c.Message);
    EXPECT_EQ(code, c.Code);
    EXPECT_EQ(f.Value, c.Message ? "XYZ" : std::string(c.Value));
    EXPECT_EQ(Beeps(), c.Message ? 1 : 0);
    EXPECT_EQ(Stalls, 0);
  }
}

} // namespace
