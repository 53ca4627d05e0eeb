// The field editor's keys, one case per row.
#include "FormFixture.h"

namespace {

// Each row is one run of EditFieldWithHelp on a fresh field: Kind, Len, ExitMode and Value build
// the field, Keys is queued as input, and the remaining members are what the run must leave
// behind.
struct KeyCase {
  const char* Name;
  // Field kind number handed to Field; the row names say what each kind accepts, e.g. kind 5 takes
  // digits and beeps on a letter, kind 3 turns lower case to upper, and kind 8 is a date with
  // fixed slashes.
  uint8_t Kind;
  uint16_t Len;
  // Rows with 1 keep the cursor on the field's edges where mode 0 would leave (Left on the first,
  // typing on the last, Backspace on the first); rows with 2 let Right walk past the typed text up
  // to the last position and make a single Tab leave.
  uint8_t ExitMode;
  const char* Value;
  const char* Keys;
  const char* Expected; // the value afterwards
  int Pos;              // field position where the cursor waited, 0: it never waited
  // The code the editor hands back; in these rows Up and moves back give 3 with step -1, Down,
  // Enter and moves forward give 4 with step 1, Backspace on the first gives 0 with step -1, and
  // F1, F10 and Alt-F1 give 59, 68 and 104 with step untouched.
  uint8_t Code;
  int Step; // 5: as it was
  // How many times the speaker sounded; "path kind refuses quotes" expects 3, one for each of the
  // three refused characters.
  int Beeps;
};

// A waiting field is ended by the fixture's Esc: code 2, step 0.
const KeyCase Cases[] = {
    {"digit typed", 5, 5, 0, "", "1", "1    ", 2, 2, 0, 0},
    {"letter in digits beeps", 5, 5, 0, "", "a", "     ", 1, 2, 0, 1},
    {"lower case made upper", 3, 5, 0, "", "ab", "AB   ", 3, 2, 0, 0},
    {"digit in letters beeps", 3, 5, 0, "", "1", "     ", 1, 2, 0, 1},
    {"width 1 leaves on typing", 5, 1, 0, "", "7", "7", 0, 4, 1, 0},
    {"typing past the end leaves", 0, 3, 0, "", "xyz", "xyz", 0, 4, 1, 0},
    {"typing on the last stays, mode 1", 0, 3, 1, "", "xyz", "xyz", 3, 2, 0, 0},
    {"right in empty field leaves", 0, 5, 0, "", "{Right}", "     ", 0, 4, 1, 0},
    {"right inside the text", 0, 10, 0, "ABCDE", "{Right}", "ABCDE     ", 2, 2, 0, 0},
    {"right past text stays, mode 2", 0, 5, 2, "AB", "{End}{Right}", "AB   ", 4, 2, 0, 0},
    {"right on the last leaves, mode 2", 0, 3, 2, "ABC", "{End}{Right}", "ABC", 0, 4, 1, 0},
    {"right on the last stays, mode 1", 0, 3, 1, "", "{End}{Right}{Right}{Right}", "   ", 3, 2, 0,
     0},
    {"left on the first leaves", 0, 5, 0, "AB", "{Left}", "AB   ", 0, 3, -1, 0},
    {"left on the first stays, mode 1", 0, 5, 1, "AB", "{Left}", "AB   ", 1, 2, 0, 0},
    {"tab to 5", 0, 20, 0, "ABCDEFGHIJ", "{Tab}", "ABCDEFGHIJ          ", 5, 2, 0, 0},
    {"tab to 10", 0, 20, 0, "ABCDEFGHIJ", "{Tab}{Tab}", "ABCDEFGHIJ          ", 10, 2, 0, 0},
    {"tab to 15", 0, 20, 0, "ABCDEFGHIJKLMNOPQRST", "{Tab}{Tab}{Tab}", "ABCDEFGHIJKLMNOPQRST", 15,
     2, 0, 0},
    {"tab from 12 to 15", 0, 20, 0, "ABCDEFGHIJKLMNOPQRST", "{Tab}{Tab}{Right}{Right}{Tab}",
     "ABCDEFGHIJKLMNOPQRST", 15, 2, 0, 0},
    {"shift-tab from 15 to 10", 0, 20, 0, "ABCDEFGHIJKLMNOPQRST", "{Tab}{Tab}{Tab}{STab}",
     "ABCDEFGHIJKLMNOPQRST", 10, 2, 0, 0},
    {"shift-tab from 17 to 15", 0, 20, 0, "ABCDEFGHIJKLMNOPQRST",
     "{Tab}{Tab}{Tab}{Right}{Right}{STab}", "ABCDEFGHIJKLMNOPQRST", 15, 2, 0, 0},
    {"third tab leaves", 0, 20, 0, "ABCDEFGHIJ", "{Tab}{Tab}{Tab}", "ABCDEFGHIJ          ", 0, 4, 1,
     0},
    {"tab leaves at once, mode 2", 0, 20, 2, "ABCDEFGHIJ", "{Tab}", "ABCDEFGHIJ          ", 0, 4, 1,
     0},
    {"shift-tab from 7 to 5", 0, 20, 0, "ABCDEFGHIJ", "{Tab}{Right}{Right}{STab}",
     "ABCDEFGHIJ          ", 5, 2, 0, 0},
    {"shift-tab from 3 leaves", 0, 20, 0, "ABCDEFGHIJ", "{Right}{Right}{STab}",
     "ABCDEFGHIJ          ", 0, 3, -1, 0},
    {"backspace on the first", 0, 5, 0, "ABC", "{BS}", "BC   ", 0, 0, -1, 0},
    {"backspace on the first, mode 1", 0, 5, 1, "ABC", "{BS}", "BC   ", 1, 2, 0, 0},
    {"backspace inside", 0, 5, 0, "ABC", "{End}{BS}", "AB   ", 3, 2, 0, 0},
    {"backspace on the last", 0, 5, 0, "ABCDE", "{End}{BS}", "ABCE ", 4, 2, 0, 0},
    {"del on the last", 0, 5, 0, "ABCDE", "{End}{Del}", "ABCD ", 5, 2, 0, 0},
    {"right off the typed text leaves", 0, 5, 0, "AB", "{Right}{Right}", "AB   ", 0, 4, 1, 0},
    {"tab holds on the last, mode 1", 0, 7, 1, "ABCDEFG", "{Tab}{Tab}", "ABCDEFG", 7, 2, 0, 0},
    {"shift-tab holds on the first, mode 1", 0, 20, 1, "ABCDEFGHIJ", "{Right}{Right}{STab}",
     "ABCDEFGHIJ          ", 1, 2, 0, 0},
    {"up leaves, mode 1", 0, 5, 1, "AB", "{Up}", "AB   ", 0, 3, -1, 0},
    {"down leaves, mode 1", 0, 5, 1, "AB", "{Down}", "AB   ", 0, 4, 1, 0},
    {"enter", 0, 5, 0, "AB", "{Enter}", "AB   ", 0, 4, 1, 0},
    {"esc", 0, 5, 0, "AB", "{Esc}", "AB   ", 0, 2, 0, 0},
    {"up", 0, 5, 0, "AB", "{Up}", "AB   ", 0, 3, -1, 0},
    {"down", 0, 5, 0, "AB", "{Down}", "AB   ", 0, 4, 1, 0},
    {"end after the text", 0, 5, 0, "AB", "{End}", "AB   ", 3, 2, 0, 0},
    {"end of a full field", 0, 5, 0, "ABCDE", "{End}", "ABCDE", 5, 2, 0, 0},
    {"home", 0, 5, 0, "ABCDE", "{End}{Home}", "ABCDE", 1, 2, 0, 0},
    {"ins drops the last", 0, 5, 0, "ABCDE", "{Ins}", " ABCD", 1, 2, 0, 0},
    {"del", 0, 5, 0, "ABCDE", "{Del}", "BCDE ", 1, 2, 0, 0},
    {"ctrl-end", 0, 5, 0, "ABCDE", "{Right}{Right}{CEnd}", "AB   ", 3, 2, 0, 0},
    {"F1", 0, 5, 0, "AB", "{F1}", "AB   ", 0, 59, 5, 0},
    {"F10", 0, 5, 0, "AB", "{F10}", "AB   ", 0, 68, 5, 0},
    {"Alt-F1", 0, 5, 0, "AB", "{AF1}", "AB   ", 0, 104, 5, 0},
    {"Alt-F10 is Esc", 0, 5, 0, "AB", "{AF10}", "AB   ", 0, 2, 0, 0},
    {"Shift-F1 ignored", 0, 5, 0, "AB", "{SF1}", "AB   ", 1, 2, 0, 0},
    {"date digits skip the slashes", 8, 10, 0, "", "1225", "12/25/    ", 7, 2, 0, 0},
    {"date typed in full leaves", 8, 10, 0, "", "12251991", "12/25/1991", 0, 4, 1, 0},
    {"date 9 gives no date", 8, 10, 0, "", "9", "99/99/9999", 2, 2, 0, 0},
    {"date backspace beeps", 8, 10, 0, "12/25/1991", "{Tab}{BS}", "12/25/1991", 2, 2, 0, 1},
    {"date backspace on the first leaves unchecked", 8, 10, 0, "13/40/1991", "{BS}", "13/40/1991",
     0, 0, -1, 1},
    {"date backspace on the first, mode 1", 8, 10, 1, "12/25/1991", "{BS}", "12/25/1991", 1, 2, 0,
     1},
    {"date del beeps", 8, 10, 0, "12/25/1991", "{Del}", "12/25/1991", 1, 2, 0, 1},
    {"date tab to day", 8, 10, 0, "12/25/1991", "{Tab}", "12/25/1991", 4, 2, 0, 0},
    {"date tab to year", 8, 10, 0, "12/25/1991", "{Tab}{Tab}", "12/25/1991", 7, 2, 0, 0},
    {"date shift-tab year to day", 8, 10, 0, "12/25/1991", "{Tab}{Tab}{STab}", "12/25/1991", 4, 2,
     0, 0},
    {"date left over a slash", 8, 10, 1, "12/25/1991", "{Tab}{Left}", "12/25/1991", 2, 2, 0, 0},
    {"date shift-tab stays on the month", 8, 10, 0, "12/25/1991", "{Right}{STab}", "12/25/1991", 1,
     2, 0, 0},
    {"date end after the day", 8, 10, 0, "12/25/", "{End}", "12/25/    ", 7, 2, 0, 0},
    {"date ctrl-end keeps the slashes", 8, 10, 0, "12/25/1991", "{CEnd}", "  /  /    ", 1, 2, 0, 0},
    {"date ins beeps", 8, 10, 0, "12/25/1991", "{Ins}", "12/25/1991", 1, 2, 0, 1},
    {"date right over a slash", 8, 10, 1, "12/25/1991", "{Right}{Right}", "12/25/1991", 4, 2, 0, 0},
    {"upper-number kind", 4, 4, 0, "", "a.1!", "A.1 ", 4, 2, 0, 1},
    {"file-name kind refuses a blank", 10, 4, 0, "", "a ~", "A~  ", 3, 2, 0, 1},
    {"path kind refuses quotes", 9, 4, 0, "", "a\"'`b", "AB  ", 3, 2, 0, 3},
    {"text kind refuses a slash", 2, 4, 0, "", "a/b", "ab  ", 3, 2, 0, 1},
    {"letters kind keeps case", 1, 4, 0, "", "aB1", "aB  ", 3, 2, 0, 1},
    {"other kind takes a control code", 0, 3, 0, "", "\x01\x7F\xB0", "\x01\x7F\xB0", 0, 4, 1, 0},
};

// Parameterised fixture: each row of Cases becomes one instance of the Key test.
class FormKeyTest : public FormTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FormKeyTest, Key) {
  const KeyCase& c = GetParam();
  WindowSpec w = FormWindow();
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  // Field takes kind, width and starting value; a shorter value comes back padded with blanks, as
  // "AB" becomes "AB   " in a width-5 field.
  FieldSpec f = Field(c.Kind, c.Len, c.Value);
  f.ExitMode = c.ExitMode;
  // Keys are queued before the editor starts; brace names such as {Tab} stand for single keys, and
  // every other character is typed as it is.
  Keys(c.Keys);
  // 5 and 99 are sentinels: rows ending on a function key expect step still 5, and no row expects
  // code 99, so a path that never writes code fails.
  int step = 5;
  uint8_t code = 99;
  EditFieldWithHelp(f, step, code, Stack);
  EXPECT_EQ(f.Value, c.Expected);
  // Pos 0 means the editor never waited; otherwise the column where it waited gives the position,
  // e.g. a wait at column 27 is position 3.
  EXPECT_EQ(Stalls > 0 ? StallCol - 24 : 0, c.Pos); // field position 1 is screen column 25
  EXPECT_EQ(code, c.Code);
  EXPECT_EQ(step, c.Step);
  EXPECT_EQ(Beeps(), c.Beeps);
  // Entered must be set only by a plain Enter that leaves the field; every other row, including
  // Down with code 4, expects it clear.
  EXPECT_EQ(f.Entered, c.Code == 4 && std::string(c.Keys) == "{Enter}" ? 1 : 0);
  // Every queued key must have been consumed, so a row that leaves early must not carry spare
  // keys.
  EXPECT_FALSE(KeyPressed());
}

// Names gtest instances after Name with every non-alphanumeric character turned into an
// underscore, e.g. "tab to 5" becomes "tab_to_5"; the cast keeps isalnum away from negative char
// values.
INSTANTIATE_TEST_SUITE_P(Keys, FormKeyTest, ::testing::ValuesIn(Cases), [](const auto& info) {
  std::string n = info.param.Name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

// In the setup variant Alt-F1 is neither an exit nor a beep: the editor goes on waiting, stalls
// once, and the fixture's Esc ends it with ExitEsc.
TEST_F(FormTest, AltFunctionKeysIgnoredInSetup) {
  SetFormVariant(FormVariant::Vsetup);
  WindowSpec w = FormWindow();
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  FieldSpec f = Field(0, 5, "AB");
  Keys("{AF1}");
  int step = 1;
  uint8_t code = 0;
  EditFieldWithHelp(f, step, code, Stack);
  EXPECT_EQ(Stalls, 1);
  EXPECT_EQ(code, ExitEsc);
  EXPECT_EQ(Beeps(), 0);
}

// Kind 9 upper-cases what it takes, so "ab c" is stored "AB C  "; on screen each non-blank becomes
// MaskChar while blanks stay blank, between the bracket cells at columns 24 and 31.
TEST_F(FormTest, MaskedFieldShowsStars) {
  WindowSpec w = FormWindow();
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  FieldSpec f = Field(9, 6, "");
  f.Label = "Password ";
  f.MaskChar = '*';
  Keys("ab c{Enter}");
  int step = 1;
  uint8_t code = 0;
  EditFieldWithHelp(f, step, code, Stack);
  EXPECT_EQ(f.Value, "AB C  ");
  EXPECT_EQ(ScreenText(7, 15, 31), "Password [** *  ]");
  EXPECT_EQ(ScreenAttr(25, 7), Blue * 16 + White);
  EXPECT_EQ(ScreenAttr(24, 7), Blue * 16 + Yellow);
}

TEST_F(FormTest, BracketsAndLowBackgroundBits) {
  WindowSpec w = FormWindow();
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  // Each bracket style is drawn over a cleared screen: only Bracketed shows [ and ] around the
  // value, the other two leave blanks in those cells.
  struct {
    uint8_t Brackets;
    const char* Shown;
  } cases[] = {{Bracketed, "Name [AB ]"}, {MustFill, "Name  AB  "}, {ShowOnly, "Name  AB  "}};
  for (const auto& c : cases) {
    FieldSpec f = Field(0, 3, "AB");
    f.Label = "Name ";
    f.Brackets = c.Brackets;
    f.LabelFore = LightRed, f.LabelBack = LightBlue | 8; // background 9: only 1 counts
    f.EditFore = Yellow, f.EditBack = White;             // background 15: only 7 counts
    ClrScr();
    // Layout checked below: label "Name " at columns 19 to 23, bracket cell 24, three value cells
    // 25 to 27, closing cell 28.
    DrawField(f);
    EXPECT_EQ(ScreenText(7, 19, 28), c.Shown);
    EXPECT_EQ(ScreenAttr(19, 7), Blue * 16 + LightRed);
    EXPECT_EQ(ScreenAttr(25, 7), LightGray * 16 + Yellow);
    if (c.Brackets == Bracketed) {
      EXPECT_EQ(ScreenAttr(28, 7), Blue * 16 + LightRed);
    }
    // DrawField leaves the cursor on the field's first cell and TextAttr set to the field's edit
    // colours, with the background already cut to its low bits.
    EXPECT_EQ(Screen().CursorCol, 25);
    EXPECT_EQ(Screen().CursorRow, 7);
    EXPECT_EQ(Console().TextAttr, LightGray * 16 + Yellow);
  }
}

} // namespace
