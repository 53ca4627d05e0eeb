/*
 * Checks the text-mode window toolkit through the screen cells, the console viewport and the level
 * stack. OpenWindow draws a frame, title, footer, extra lines, shadow and pattern, makes the
 * interior the console viewport, and records a new level in Stack. CloseWindow puts back the saved
 * cells and drops that level, so nested windows must close in reverse order. ActivateTopWindow
 * rebuilds the viewport from the top level, and InitScreen and SetPalette set the video mode,
 * segment and colour map. ScreenChar, ScreenAttr and At take 1-based column and row, while
 * PokeCell takes both from 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "ToolkitFixture.h"

namespace {

// With these sizes the frame covers columns 10 to 31 (Left to Left + Width + 1) and rows 5 to 10.
WindowSpec Plain(uint8_t style = 1) {
  WindowSpec w;
  w.Left = 10, w.Top = 5, w.Width = 20, w.Height = 4;
  w.FrameBack = Blue, w.Back = Cyan, w.Fore = Yellow;
  w.FrameStyle = style;
  return w;
}

// Frame cells use FrameBack as the background and Fore as the foreground.
constexpr uint8_t FrameAttr = Blue * 16 + Yellow;

using WindowTest = ToolkitTest;

struct StyleCase {
  uint8_t Style;
  uint8_t TopLeft, TopRight, BottomLeft, BottomRight, Horizontal, Vertical;
};

TEST_F(WindowTest, FrameStylesAndGeometry) {
  const StyleCase cases[] = {
      {1, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
      {2, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
      {3, 0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
      {4, 0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Style));
    const WindowSpec w = Plain(c.Style);
    uint8_t skip = 0;
    // skip = 0 lets the window be drawn. WindowTest.SkipFlagChangesNothing shows what 1 does.
    OpenWindow(w, skip, Stack);
    // Frame columns 10..31, rows 5..10.
    EXPECT_EQ(ScreenChar(10, 5), c.TopLeft);
    EXPECT_EQ(ScreenChar(31, 5), c.TopRight);
    EXPECT_EQ(ScreenChar(10, 10), c.BottomLeft);
    EXPECT_EQ(ScreenChar(31, 10), c.BottomRight);
    for (int col = 11; col <= 30; ++col) {
      EXPECT_EQ(ScreenChar(col, 5), c.Horizontal);
      EXPECT_EQ(ScreenChar(col, 10), c.Horizontal);
    }
    for (int row = 6; row <= 9; ++row) {
      EXPECT_EQ(ScreenChar(10, row), c.Vertical);
      EXPECT_EQ(ScreenChar(31, row), c.Vertical);
      EXPECT_EQ(ScreenAttr(10, row), FrameAttr);
    }
    EXPECT_EQ(ScreenAttr(10, 5), FrameAttr);
    // Interior cleared in Fore on Back; the viewport and cursor on it.
    EXPECT_EQ(ScreenText(6, 11, 30), std::string(20, ' '));
    EXPECT_EQ(ScreenAttr(11, 6), Cyan * 16 + Yellow);
    EXPECT_EQ(Console().WinLeft, 11);
    EXPECT_EQ(Console().WinTop, 6);
    EXPECT_EQ(Console().WinRight, 30);
    EXPECT_EQ(Console().WinBottom, 9);
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 1);
    EXPECT_EQ(Console().TextAttr, Cyan * 16 + Yellow);
    // Level 2 recorded.
    EXPECT_EQ(Stack.Count, 2);
    // Level 1 is the bare screen, so the first window opened is level 2. The stack stores right
    // and bottom as 31 and 10, one beyond the console's 30 and 9.
    EXPECT_EQ(Stack.ViewLeft[2], 11);
    EXPECT_EQ(Stack.ViewTop[2], 6);
    EXPECT_EQ(Stack.ViewRight[2], 31);
    EXPECT_EQ(Stack.ViewBottom[2], 10);
    EXPECT_EQ(Stack.ViewHeight[2], 4);
    EXPECT_EQ(Stack.ViewFore[2], Yellow);
    EXPECT_EQ(Stack.ViewBack[2], Cyan);
    CloseWindow(w, Stack);
    EXPECT_EQ(Stack.Count, 1);
  }
}

// The mask 0x70 keeps only the background bits, so style 0 leaves blank frame cells in the
// FrameBack colour.
TEST_F(WindowTest, StyleZeroClearsFrameAndKeepsTitleAndFooter) {
  WindowSpec w = Plain(0);
  w.Title = "T";
  w.Footer = "F";
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  EXPECT_EQ(ScreenChar(10, 5), ' ');
  EXPECT_EQ(ScreenAttr(10, 5) & 0x70, Blue * 16);
  EXPECT_EQ(ScreenChar(31, 7), ' ');
  EXPECT_EQ(ScreenAttr(31, 7) & 0x70, Blue * 16);
  EXPECT_NE(ScreenText(5).find('T'), std::string::npos);
  EXPECT_NE(ScreenText(10).find(" F "), std::string::npos);
}

// ExtraLines adds rows below the interior: a separator on row 10, the lines on rows 11 and 12, and
// the bottom edge on row 13.
TEST_F(WindowTest, ExtraLinesSeparatorJunctionsAndLines) {
  WindowSpec w = Plain(2);
  w.ExtraLines = 3;
  w.Lines[0] = "one";
  w.Lines[1] = "two!";
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  // Separator on row Top+Height+1 = 10 with junctions.
  EXPECT_EQ(ScreenChar(10, 10), 0xCC);
  EXPECT_EQ(ScreenChar(31, 10), 0xB9);
  EXPECT_EQ(ScreenChar(20, 10), 0xCD);
  // Lines at viewport column (W+2-len) div 2 of the frame rectangle.
  EXPECT_EQ(ScreenText(11, 10 + (22 - 3) / 2 - 1, 10 + (22 - 3) / 2 + 1), "one");
  EXPECT_EQ(ScreenText(12, 10 + (22 - 4) / 2 - 1, 10 + (22 - 4) / 2 + 2), "two!");
  EXPECT_EQ(ScreenChar(10, 11), 0xBA);
  EXPECT_EQ(ScreenChar(31, 12), 0xBA);
  // Bottom edge on row Top+Height+4 with the corners.
  EXPECT_EQ(ScreenChar(10, 13), 0xC8);
  EXPECT_EQ(ScreenChar(31, 13), 0xBC);
  // The interior stays Height rows.
  EXPECT_EQ(Console().WinBottom, 9);
}

TEST_F(WindowTest, TitleAlignment) {
  // Worked columns for "Menu": align 3 starts at 10 + 10 - 1 = 19, align 1 at 10 + 15 - 1 = 24,
  // and align 0 at 11.
  const std::pair<uint8_t, int> cases[] = {{3, (22 - 4) / 2 + 1}, {1, 20 - 4 - 1}, {0, 2}};
  for (const auto& [align, viewportCol] : cases) {
    SCOPED_TRACE(int(align));
    WindowSpec w = Plain();
    w.Title = "Menu";
    w.TitleAlign = align;
    uint8_t skip = 0;
    OpenWindow(w, skip, Stack);
    const int col = 10 + viewportCol - 1;
    EXPECT_EQ(ScreenText(5, col, col + 3), "Menu");
    EXPECT_EQ(ScreenAttr(col, 5), FrameAttr);
    CloseWindow(w, Stack);
  }
}

TEST_F(WindowTest, FooterCentredInBottomEdge) {
  WindowSpec w = Plain();
  w.Footer = "F1 Help";
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  // The footer is padded to " F1 Help ", 9 characters: (22 - 9) / 2 + 9 = 15. So it fills columns
  // 16 to 24, and column 15 keeps the edge byte 0xC4.
  const int col0 = (22 - 9) / 2 + 10 - 1;
  EXPECT_EQ(ScreenText(10, col0 + 1, col0 + 9), " F1 Help ");
  EXPECT_EQ(ScreenAttr(col0 + 1, 10), FrameAttr);
  EXPECT_EQ(ScreenChar(col0, 10), 0xC4);
}

TEST_F(WindowTest, ShadowRules) {
  WindowSpec w = Plain();
  w.Shadow = 1;
  // Shadow row 11 (columns 11..32), column 32 (rows 6..11).
  PokeCell(11 - 1, 11 - 1, 0xB1, 0x70);
  PokeCell(12 - 1, 11 - 1, 'X', 0x17);
  PokeCell(13 - 1, 11 - 1, 'Y', 0x00);
  PokeCell(14 - 1, 11 - 1, 0xB0, 0x6F);
  PokeCell(32 - 1, 6 - 1, 0xB2, 0x17);
  PokeCell(32 - 1, 7 - 1, 'Z', 0x7F);
  PokeCell(33 - 1, 7 - 1, 'Q', 0x7F); // just right of the shadow
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  EXPECT_EQ(ScreenChar(11, 11), ' ');
  EXPECT_EQ(ScreenAttr(11, 11), 0x00);
  EXPECT_EQ(ScreenChar(12, 11), 'X');
  EXPECT_EQ(ScreenAttr(12, 11), 0x07);
  EXPECT_EQ(ScreenChar(13, 11), 'Y');
  EXPECT_EQ(ScreenAttr(13, 11), 0x00);
  EXPECT_EQ(ScreenChar(14, 11), ' ');
  EXPECT_EQ(ScreenAttr(14, 11), 0x07);
  EXPECT_EQ(ScreenChar(32, 6), ' ');
  EXPECT_EQ(ScreenAttr(32, 6), 0x07);
  EXPECT_EQ(ScreenChar(32, 7), 'Z');
  EXPECT_EQ(ScreenAttr(32, 7), 0x00);
  EXPECT_EQ(ScreenAttr(33, 7), 0x7F);
  EXPECT_EQ(ScreenAttr(10, 11), 0x07); // left of the shadow row: untouched
  // Closing restores the shadow cells, so the shadow is part of the saved area in direct output.
  CloseWindow(w, Stack);
  EXPECT_EQ(ScreenChar(11, 11), 0xB1);
  EXPECT_EQ(ScreenAttr(11, 11), 0x70);
  EXPECT_EQ(ScreenAttr(32, 7), 0x7F);
}

TEST_F(WindowTest, ShadowBackColour) {
  WindowSpec w = Plain();
  w.Shadow = 1;
  w.ShadowBack = Blue;
  PokeCell(12 - 1, 11 - 1, 'X', 0x17);
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  // With ShadowBack set, the shadowed cell gets a Blue background in place of the 0x07 seen
  // without it.
  EXPECT_EQ(ScreenAttr(12, 11), Blue * 16 + LightGray);
}

TEST_F(WindowTest, PatternFill) {
  WindowSpec w = Plain();
  w.Pattern = 1;
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  for (int row = 6; row <= 9; ++row)
    for (int col = 11; col <= 30; ++col) {
      EXPECT_EQ(ScreenChar(col, row), 0xB1);
      // The pattern is drawn in Blue on the Cyan interior background.
      EXPECT_EQ(ScreenAttr(col, row), Cyan * 16 + Blue);
    }
}

TEST_F(WindowTest, SkipFlagChangesNothing) {
  PaintScreen();
  const auto before = Snapshot();
  const ConsoleState console = Console();
  uint8_t skip = 1;
  OpenWindow(Plain(), skip, Stack);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Stack.Count, 1);
  EXPECT_FALSE(Stack.Saved[2]);
  EXPECT_EQ(Console().WinLeft, console.WinLeft);
  EXPECT_EQ(Console().TextAttr, console.TextAttr);
  // With skip = 1, nothing is drawn, no level is recorded and the console is left alone.
  EXPECT_EQ(skip, 1);
}

TEST_F(WindowTest, NestedWindowsCloseLastInFirstOut) {
  PaintScreen();
  const auto before = Snapshot();
  WindowSpec a = Plain(1), b = Plain(2), c = Plain(3);
  a.Shadow = 1;
  b.Left = 20, b.Top = 8, b.Shadow = 1, b.ExtraLines = 2, b.Lines[0] = "x";
  // Window c's frame covers columns 1 to 80 and rows 1 to 24.
  c.Left = 1, c.Top = 1, c.Width = 78, c.Height = 22, c.Shadow = 1, c.Pattern = 1;
  c.Footer = "bottom";
  uint8_t skip = 0;
  OpenWindow(a, skip, Stack);
  const auto afterA = Snapshot();
  OpenWindow(b, skip, Stack);
  OpenWindow(c, skip, Stack); // shadow column and row lie off the screen
  EXPECT_EQ(Stack.Count, 4);
  CloseWindow(c, Stack);
  CloseWindow(b, Stack);
  // Closing c and then b gives back exactly the screen seen after opening a.
  EXPECT_EQ(Snapshot(), afterA);
  // Back on the first window's interior and colours.
  EXPECT_EQ(Console().WinLeft, 11);
  EXPECT_EQ(Console().WinBottom, 9);
  EXPECT_EQ(Console().TextAttr, Cyan * 16 + Yellow);
  CloseWindow(a, Stack);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Stack.Count, 1);
  // Back on the bare screen: the whole screen is the viewport again.
  EXPECT_EQ(Console().WinLeft, 1);
  EXPECT_EQ(Console().WinTop, 1);
  EXPECT_EQ(Console().WinRight, 80);
  EXPECT_EQ(Console().WinBottom, 25);
  // Level 1 has no entries of its own: 0 on 0.
  EXPECT_EQ(Console().TextAttr, 0x00);
  EXPECT_EQ(Stack.ViewLeft[1], 0);
  EXPECT_EQ(Stack.ViewFore[1], 0);
  // Once every window is closed, no level still counts as saved.
  for (const auto& saved : Stack.Saved)
    EXPECT_FALSE(saved);
}

TEST_F(WindowTest, OpensPastLevelFifteenAreRefused) {
  PaintScreen();
  const auto before = Snapshot();
  WindowSpec w = Plain();
  uint8_t skip = 0;
  // Count starts at 1, so the sixteen opens stop at level 15 and the later ones are refused.
  for (int i = 0; i < 16; ++i) {
    w.Left = static_cast<uint16_t>(2 + i);
    OpenWindow(w, skip, Stack);
  }
  EXPECT_EQ(Stack.Count, 15);
  const auto atTop = Snapshot();
  // Closing after a refused open changes neither the count nor the screen.
  CloseWindow(w, Stack); // the refused one
  EXPECT_EQ(Stack.Count, 15);
  EXPECT_EQ(Snapshot(), atTop);
  for (int i = 14; i >= 0; --i) {
    w.Left = static_cast<uint16_t>(2 + i);
    CloseWindow(w, Stack);
  }
  EXPECT_EQ(Stack.Count, 1);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(WindowTest, BiosOutputLeavesOutShadowAndPatternAndSavesOtherCells) {
  // Both the toolkit flag and the console flag are cleared, so output goes through the BIOS path.
  DirectVideo = false;
  Console().DirectVideo = false;
  PaintScreen();
  const auto before = Snapshot();
  WindowSpec w = Plain();
  w.Shadow = 1;
  w.Pattern = 1;
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  EXPECT_EQ(ScreenChar(10, 5), 0xDA);
  EXPECT_EQ(ScreenAttr(10, 5), FrameAttr);
  EXPECT_EQ(ScreenChar(31, 10), 0xD9);
  EXPECT_EQ(ScreenChar(11, 6), ' '); // no pattern
  // No shadow: the cells right of and below the frame are untouched.
  EXPECT_EQ(Snapshot()[10 * 80 + 11], before[10 * 80 + 11]);
  EXPECT_EQ(Snapshot()[6 * 80 + 31], before[6 * 80 + 31]);
  EXPECT_EQ(Console().WinLeft, 11);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);

  // The saved area has the column left of the frame but not the row below.
  PokeCell(9 - 1, 6 - 1, '#', 0x4E);
  PokeCell(15 - 1, 11 - 1, '#', 0x4E);
  CloseWindow(w, Stack);
  // Snapshot keeps the character in the high byte, hence >> 8.
  EXPECT_EQ(ScreenChar(9, 6), before[5 * 80 + 8] >> 8);
  EXPECT_EQ(ScreenChar(15, 11), '#');
}

TEST_F(WindowTest, DirectOutputSavesTheShadowRowNotTheLeftColumn) {
  PaintScreen();
  const auto before = Snapshot();
  WindowSpec w = Plain();
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  PokeCell(9 - 1, 6 - 1, '#', 0x4E);
  PokeCell(15 - 1, 11 - 1, '#', 0x4E);
  CloseWindow(w, Stack);
  EXPECT_EQ(ScreenChar(9, 6), '#');
  // In direct output the poke at column 9 survives the close, while the one on the shadow row
  // below the frame is undone.
  EXPECT_EQ(ScreenChar(15, 11), before[10 * 80 + 14] >> 8);
}

TEST_F(WindowTest, ActivateTopWindow) {
  uint8_t skip = 0;
  OpenWindow(Plain(), skip, Stack);
  // The viewport and colours are set to something else first, so the test shows that
  // ActivateTopWindow restores them.
  Window(1, 1, 80, 25);
  TextColor(White);
  TextBackground(Black);
  ActivateTopWindow(Stack);
  EXPECT_EQ(Console().WinLeft, 11);
  EXPECT_EQ(Console().WinTop, 6);
  EXPECT_EQ(Console().WinRight, 30);
  EXPECT_EQ(Console().WinBottom, 9);
  EXPECT_EQ(Console().TextAttr, Cyan * 16 + Yellow);

  // On the bare screen: the whole screen, 0 on 0.
  CloseWindow(Plain(), Stack);
  Window(3, 3, 9, 9);
  TextColor(White);
  ActivateTopWindow(Stack);
  EXPECT_EQ(Console().WinLeft, 1);
  EXPECT_EQ(Console().WinTop, 1);
  EXPECT_EQ(Console().WinRight, 80);
  EXPECT_EQ(Console().WinBottom, 25);
  EXPECT_EQ(Console().TextAttr, 0x00);
}

TEST_F(WindowTest, CellAccessAndWholeScreenSave) {
  TextColor(Yellow);
  TextBackground(Red);
  // PutText and GetCell count the column from 0 and the row from 1, so "AB" lands at screen
  // columns 1 and 2 of row 1.
  PutText(0, 1, "AB");
  PutText(78, 25, "xyz"); // no wrapping: z falls off
  uint8_t ch = 0, attr = 0;
  GetCell(1, 1, ch, attr);
  EXPECT_EQ(ch, 'B');
  EXPECT_EQ(attr, Red * 16 + Yellow);
  EXPECT_EQ(ScreenText(25, 79, 80), "xy");
  EXPECT_EQ(ScreenChar(1, 1), 'A');

  SaveScreen();
  const auto saved = Snapshot();
  PaintScreen();
  Console().TextAttr = 0x07;
  RestoreScreen();
  EXPECT_EQ(Snapshot(), saved);
  // RestoreScreen also brings back the attribute in force when SaveScreen ran.
  EXPECT_EQ(Console().TextAttr, Red * 16 + Yellow);

  // One save area: a second save replaces the first.
  PaintScreen();
  Console().TextAttr = 0x1E;
  SaveScreen();
  const auto second = Snapshot();
  PokeCell(0, 0, '#', 0x4F);
  Console().TextAttr = 0x07;
  RestoreScreen();
  EXPECT_EQ(Snapshot(), second);
  EXPECT_EQ(Console().TextAttr, 0x1E);
}

// StartMode is the mode set before InitScreen, and Mode is the one expected after it.
struct ConfigCase {
  const char* Content; // nullptr: no CONFIG.FIL
  uint8_t StartMode;
  bool Direct;
  uint8_t Mode;
};

TEST_F(WindowTest, InitScreenFollowsConfigFile) {
  // The cases show the rules. An uppercase D first turns direct video on, and so does a missing
  // file. A C second sets mode 3 and a B second sets mode 2. Any other byte, lowercase included,
  // or a missing byte leaves the mode alone, and mode 7 never changes.
  const ConfigCase cases[] = {
      {"DC\r\n", 2, true, 3}, {"BB\r\n", 3, false, 2}, {nullptr, 2, true, 2},
      {"DC\r\n", 7, true, 7}, {"BB\r\n", 7, false, 7}, {"bc\r\n", 2, false, 2},
      {"\r\n", 3, false, 3},  {"DX\r\n", 2, true, 2},  {"D", 3, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Content ? c.Content : "(none)");
    std::filesystem::remove(Dir / "CONFIG.FIL");
    if (c.Content) WriteHostFile("CONFIG.FIL", c.Content);
    SetTextMode(c.StartMode);
    InitScreen();
    EXPECT_EQ(DirectVideo, c.Direct);
    EXPECT_EQ(Console().DirectVideo, c.Direct);
    EXPECT_EQ(CurrentTextMode(), c.Mode);
    // The video segment follows the final mode: 0xB000 for mode 7 and 0xB800 otherwise.
    EXPECT_EQ(VideoSeg, c.Mode == 7 ? 0xB000 : 0xB800);
    EXPECT_TRUE(Console().CheckBreak);
  }
}

TEST_F(WindowTest, PaletteByMode) {
  SetPalette(2);
  const uint8_t bw[16] = {0, 0, 0, 0, 0, 0, 0, 7, 0, 15, 15, 15, 15, 15, 15, 15};
  EXPECT_TRUE(std::equal(bw, bw + 16, Palette));
  EXPECT_EQ(VideoSeg, 0xB800);
  SetPalette(7);
  const uint8_t mono[16] = {0, 0, 0, 0, 0, 0, 0, 15, 0, 15, 15, 15, 15, 15, 15, 15};
  EXPECT_TRUE(std::equal(mono, mono + 16, Palette));
  EXPECT_EQ(VideoSeg, 0xB000);
  SetPalette(3);
  // Mode 3 maps every colour to itself.
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(Palette[i], i);
  EXPECT_EQ(VideoSeg, 0xB800);
}

TEST_F(WindowTest, BuiltInWindows) {
  EXPECT_EQ(ErrorWindow.Left, 5);
  EXPECT_EQ(ErrorWindow.Top, 21);
  EXPECT_EQ(ErrorWindow.Width, 70);
  EXPECT_EQ(ErrorWindow.FrameStyle, 3);
  EXPECT_EQ(ErrorWindow.Title, "* * * ERROR * * *");
  EXPECT_EQ(MessageWindow.Title, "* * P R O G R A M   M E S S A G E * *");
  EXPECT_EQ(MessageWindow.Shadow, 1);
  EXPECT_EQ(MessageWindow.Back, Blue);
  EXPECT_EQ(ViewerWindow.Height, 16);
  EXPECT_EQ(ViewerWindow.ExtraLines, 3);
  EXPECT_EQ(ViewerWindow.Lines[0], "<Home> <PgUp> <PgDn> <Esc> to Exit");
  EXPECT_EQ(ViewerWindow.Lines[1], "  Also use cursor keys to scroll. ");
  EXPECT_EQ(ViewerWindow.Title, "View Report File");
}

} // namespace
