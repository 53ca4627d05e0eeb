/*
 * Checks the text console's viewport behaviour by running each table case twice, once with
 * DirectVideo on and once through the BIOS path, and requiring the same result both times. Each
 * run resets the emulated PC and fills every cell with dots so untouched cells stay visible. It
 * then runs the case's action and compares row slices, WhereX/WhereY and the screen cursor derived
 * from the window origin. Separate tests cover attributes on writes and scrolled lines, the colour
 * setters, BIOS cell access at the cursor, the bell, text mode changes, and off-screen cell access
 * with dirty marking.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Idle.h"
#include "platform/Speaker.h"
#include "platform/TextScreen.h"
#include "tests/support/Pc.h"
#include "tests/support/ScreenRead.h"

namespace {

// Expected text on one 1-based screen row, read from column FromCol. FromCol is usually one left
// of the viewport, so the dot border on both sides is checked too.
struct RowText {
  int Row, FromCol;
  std::string Text;
};

// Act runs on a freshly dotted screen, Rows must match afterwards, and X, Y are the expected
// cursor position relative to the viewport, 1-based.
struct ConsoleCase {
  const char* Name;
  std::function<void()> Act;
  std::vector<RowText> Rows; // expected screen text
  int X, Y;                  // expected WhereX, WhereY
};

// Every cell holds '.', so cells a case must not touch stay visible.
void FillWithDots() {
  // PokeCell takes a 0-based column and row, unlike Window, GotoXY and the ScreenText readers;
  // PokeCell(79, 24) lands on ScreenChar(80, 25).
  for (int row = 0; row < ScreenRows; ++row)
    for (int col = 0; col < ScreenCols; ++col)
      PokeCell(col, row, '.', 0x07);
}

// A function-local static, so the lambdas and strings are built once and both passes of every case
// reuse them.
const std::vector<ConsoleCase>& ConsoleCases() {
  static const std::vector<ConsoleCase> cases = {
      {"wraps at the viewport's right edge",
       [] {
         // The viewport is 5 wide, so 'abcde' fills screen columns 10 to 14 of row 5, 'fg' wraps
         // to the viewport's second row, and the cursor ends at 3, 2.
         Window(10, 5, 14, 8);
         Write("abcdefg");
       },
       {{5, 9, ".abcde."}, {6, 9, ".fg...."}},
       3,
       2},
      {"filling the viewport's last cell scrolls it at once",
       [] {
         // In a 5x2 viewport 'z' fills the last cell and the scroll happens at once: '12345' is
         // gone, 'vwxyz' moves to row 5, a blank row appears and the cursor is at 1, 2; rows 4 and
         // 7 keep their dots.
         Window(10, 5, 14, 6);
         Write("12345vwxyz");
       },
       {{4, 9, "......."}, {5, 9, ".vwxyz."}, {6, 9, ".     ."}, {7, 9, "......."}},
       1,
       2},
      {"CR LF scrolls only inside the viewport",
       [] {
         // The second CR LF at the bottom row scrolls 'ab' out; 'ef' then sits on the new blank
         // bottom row and the cursor ends at column 3.
         Window(10, 5, 14, 6);
         Write("ab\r\ncd\r\nef");
       },
       {{4, 9, "......."}, {5, 9, ".cd...."}, {6, 9, ".ef   ."}, {7, 9, "......."}},
       3,
       2},
      {"LF moves down and keeps the column",
       [] {
         // Full-screen window: 'a' goes to column 5, LF leaves the cursor at column 6, so 'b'
         // lands at column 6 of row 4 and the cursor ends at 7, 4.
         GotoXY(5, 3);
         Write("a\nb");
       },
       {{3, 1, "....a.."}, {4, 1, ".....b."}},
       7,
       4},
      {"CR returns to the viewport's first column",
       [] {
         // CR returns to column 1, so 'X' overwrites 'a' while 'bc' remains.
         Window(10, 5, 20, 6);
         Write("abc\rX");
       },
       {{5, 9, ".Xbc.."}},
       2,
       1},
      {"BS moves left without erasing and stops at column 1",
       [] {
         // From column 3 two backspaces reach column 1 and the third has no effect; 'X' replaces
         // 'a' and 'b' stays because nothing was erased.
         Window(10, 5, 20, 6);
         Write("ab\b\b\bX");
       },
       {{5, 9, ".Xb.."}},
       2,
       1},
      {"impossible viewports are ignored",
       [] {
         // Each of these windows has a zero coordinate, goes past column 80 or row 25, or has its
         // left or top past its right or bottom. Because all of them are ignored, Window(10, 5)
         // and GotoXY(3, 2) still hold, and 'Q' lands at screen 12, 6. An ignored call that homed
         // the cursor would have put 'Q' on row 5.
         Window(10, 5, 20, 6);
         GotoXY(3, 2);
         Window(0, 1, 10, 10);
         Window(1, 0, 10, 10);
         Window(1, 1, 81, 25);
         Window(1, 1, 80, 26);
         Window(20, 1, 10, 5);
         Window(1, 10, 80, 5);
         Write("Q");
       },
       {{6, 9, "...Q.."}},
       4,
       2},
      {"GotoXY outside the viewport is ignored",
       [] {
         // The window is 11 columns by 2 rows, so column 12, column 0, row 3 and row 0 are all
         // outside it, and the cursor stays at 2, 2.
         Window(10, 5, 20, 6);
         GotoXY(2, 2);
         GotoXY(12, 1);
         GotoXY(0, 1);
         GotoXY(1, 3);
         GotoXY(1, 0);
         Write("Q");
       },
       {{6, 9, "..Q.."}},
       3,
       2},
      {"Window puts the cursor on the viewport's home",
       [] {
         // Window moves the cursor to its top-left cell, so 'H' lands at screen 30, 10 and row 5
         // keeps its dots.
         GotoXY(5, 5);
         Window(30, 10, 40, 12);
         Write("H");
       },
       {{10, 29, ".H."}, {5, 1, "....."}},
       2,
       1},
      {"ClrEol clears to the viewport's right edge",
       [] {
         // GotoXY(4, 1) is screen column 13, so columns 13 to 20 become blanks while columns 10 to
         // 12, row 6 and the cursor are left alone.
         Window(10, 5, 20, 6);
         GotoXY(4, 1);
         ClrEol();
       },
       {{5, 9, "....        ."}, {6, 9, "............."}},
       4,
       1},
      {"ClrScr clears the viewport and homes the cursor",
       [] {
         // Both rows of the 3x2 viewport become blanks inside the dotted border, and the cursor
         // returns to 1, 1.
         Window(10, 5, 12, 6);
         GotoXY(2, 2);
         ClrScr();
       },
       {{4, 9, "....."}, {5, 9, ".   ."}, {6, 9, ".   ."}, {7, 9, "....."}},
       1,
       1},
      {"WriteLn ends the line",
       [] {
         // WriteLn moves to the first column of the next viewport row, so 'c' starts row 6 at
         // screen column 10.
         Window(10, 5, 20, 6);
         WriteLn("ab");
         Write("c");
       },
       {{5, 9, ".ab."}, {6, 9, ".c.."}},
       2,
       2},
  };
  return cases;
}

TEST(ConsoleTest, CasesGiveTheSameScreenDirectAndThroughBios) {
  for (const ConsoleCase& c : ConsoleCases()) {
    for (bool direct : {true, false}) {
      // The reset comes before each pass, so the BIOS pass never starts from the window or screen
      // the direct pass left behind.
      ResetPc();
      FillWithDots();
      // DirectVideo chooses the output path the console takes; the same expectations must hold for
      // both.
      Console().DirectVideo = direct;
      c.Act();
      // Every failure below carries the case name, the path and a full screen dump.
      SCOPED_TRACE(std::string(c.Name) + (direct ? " (direct)" : " (BIOS)") + "\n" + ScreenDump());
      // The slice runs from FromCol for Text's length, so each expected string also covers its dot
      // border.
      for (const RowText& r : c.Rows)
        EXPECT_EQ(ScreenText(r.Row, r.FromCol, r.FromCol + int(r.Text.size()) - 1), r.Text)
            << "row " << r.Row;
      EXPECT_EQ(WhereX(), c.X);
      EXPECT_EQ(WhereY(), c.Y);
      // The screen's cursor follows the console's.
      EXPECT_EQ(Screen().CursorCol, Console().WinLeft + c.X - 1);
      EXPECT_EQ(Screen().CursorRow, Console().WinTop + c.Y - 1);
    }
  }
}

// 'vwxy' keep 0x1F and 'z' takes 0x4E. The row scrolled in by that last cell is filled with 0x4E
// across columns 10 to 14. Cells outside the window keep the 0x07 they were poked with.
TEST(ConsoleTest, WrittenTextAndScrolledLineTakeTheCurrentAttribute) {
  ResetPc();
  FillWithDots();
  Window(10, 5, 14, 6);
  Console().TextAttr = 0x1F;
  Write("12345vwxy");
  Console().TextAttr = 0x4E;
  Write("z");
  EXPECT_EQ(ScreenAttr(10, 5), 0x1F);
  EXPECT_EQ(ScreenAttr(14, 5), 0x4E);
  for (int col = 10; col <= 14; ++col)
    EXPECT_EQ(ScreenAttr(col, 6), 0x4E) << col;
  EXPECT_EQ(ScreenAttr(9, 6), 0x07);
  EXPECT_EQ(ScreenAttr(15, 6), 0x07);
}

// TextColor replaces the low four bits, so 0x17 with 14 gives 0x1E. TextBackground replaces bits 4
// to 6 only, so 0x8E with 1 gives 0x9E, and 0x07 with 9 keeps only 9's low three bits, giving
// 0x17.
TEST(ConsoleTest, TextColorAndTextBackground) {
  struct Case {
    uint8_t Start;
    bool Foreground;
    uint8_t Color, Expected;
  };
  const Case cases[] = {
      {0x17, true, 14, 0x1E},     {0x17, true, 14 + 128, 0x9E}, // blink bit
      {0x17, true, 16 + 4, 0x94},                               // above 15 means blink
      {0x9E, true, 4, 0x14},                                    // no blink asked: blink cleared
      {0x8E, false, 1, 0x9E}, // background keeps blink and foreground
      {0x07, false, 9, 0x17}, // three bits of background only
      {0x7F, false, 0, 0x0F},
  };
  for (const Case& c : cases) {
    ResetPc();
    Console().TextAttr = c.Start;
    if (c.Foreground)
      TextColor(c.Color);
    else
      TextBackground(c.Color);
    EXPECT_EQ(Console().TextAttr, c.Expected)
        << std::hex << "start " << int(c.Start) << (c.Foreground ? " fore " : " back ")
        << int(c.Color);
  }
}

// The viewport at 10, 5 plus GotoXY(5, 3) puts the cursor on screen cell 14, 7. That is 0-based
// 13, 6 for PokeCell, so the BIOS read returns the poked pair.
TEST(ConsoleTest, BiosCellAccessUsesTheCursorWithoutMovingIt) {
  ResetPc();
  Window(10, 5, 20, 10);
  GotoXY(5, 3);
  BiosWriteCell('Z', 0x4E);
  EXPECT_EQ(ScreenChar(14, 7), 'Z');
  EXPECT_EQ(ScreenAttr(14, 7), 0x4E);
  EXPECT_EQ(WhereX(), 5);
  EXPECT_EQ(WhereY(), 3);
  PokeCell(13, 6, 'Y', 0x70);
  uint8_t ch = 0, attr = 0;
  BiosReadCell(ch, attr);
  EXPECT_EQ(ch, 'Y');
  EXPECT_EQ(attr, 0x70);
}

// BEL takes no cell, so 'b' lands in column 2. The speaker log must show a tone with a nonzero
// frequency and, later, a stop at zero.
TEST(ConsoleTest, BellBeepsWithoutWriting) {
  ResetPc();
  Write("a\ab");
  EXPECT_EQ(ScreenText(1, 1, 3), "ab ");
  ASSERT_EQ(SpeakerLog().size(), 2u);
  EXPECT_GT(SpeakerLog()[0].Hz, 0u);
  EXPECT_EQ(SpeakerLog()[1].Hz, 0u);
  EXPECT_GT(SpeakerLog()[1].AtMs, SpeakerLog()[0].AtMs);
}

// Mode 7 clears the cell poked at 0-based 5, 5 (read here as 6, 6) to a blank at 0x07, homes the
// cursor and leaves it visible. Mode 5 is refused and mode 7 stays; mode 2 is accepted.
TEST(TextScreenTest, ModeSetClearsAndHomes) {
  ResetPc();
  PokeCell(5, 5, 'X', 0x1F);
  Screen().CursorCol = 30;
  SetTextMode(7);
  EXPECT_EQ(CurrentTextMode(), 7);
  EXPECT_EQ(ScreenChar(6, 6), ' ');
  EXPECT_EQ(ScreenAttr(6, 6), 0x07);
  EXPECT_EQ(Screen().CursorCol, 1);
  EXPECT_FALSE(CursorHidden());
  SetTextMode(5); // not a text mode of this PC
  EXPECT_EQ(CurrentTextMode(), 7);
  SetTextMode(2);
  EXPECT_EQ(CurrentTextMode(), 2);
}

// Pokes past the last column or row, or at -1, neither write nor set Dirty, and PeekCell there
// gives attribute 0. An in-range poke and a GotoXY each set Dirty, and CursorStart 0x20 counts as
// a hidden cursor.
TEST(TextScreenTest, CellAccessOffScreenIsHarmlessAndChangesMarkDirty) {
  ResetPc();
  Screen().Dirty = false;
  PokeCell(80, 0, 'X', 0x07);
  PokeCell(-1, 3, 'X', 0x07);
  PokeCell(0, 25, 'X', 0x07);
  EXPECT_FALSE(Screen().Dirty);
  EXPECT_EQ(PeekCell(80, 0).Attr, 0);
  PokeCell(79, 24, 'X', 0x07);
  EXPECT_TRUE(Screen().Dirty);
  EXPECT_EQ(ScreenChar(80, 25), 'X');
  Screen().Dirty = false;
  GotoXY(3, 3);
  EXPECT_TRUE(Screen().Dirty);
  Screen().CursorStart = 0x20;
  EXPECT_TRUE(CursorHidden());
}

} // namespace
