// Paging, the last page, the scroll bar, sideways scrolling, the swap key
// and the state the viewer leaves behind.
#include "ViewerTestFixture.h"

#include "platform/Console.h"

namespace {

// With 40 lines the last top line is 41 - 16 = 25. The marker character is 25 on the first page,
// 24 on the last page and 18 in between.
TEST_F(ViewerTest, FortyLinesPageEndHome) {
  WriteHostFile("REPORT.TXT", Numbered(1, 40));
  const auto shots = Run({Ext(Scan::End), Ext(Scan::Down), Ext(Scan::Up), Ext(Scan::Home)});
  // Four keys plus the shot taken before the closing Esc make five shots.
  ASSERT_EQ(shots.size(), 5u);
  struct Case {
    int Shot, From, To, BarRow;
    uint8_t Marker;
  } cases[] = {
      {0, 1, 16, 1, 25},   // first page
      {1, 25, 40, 16, 24}, // End
      {2, 25, 40, 16, 24}, // Down on the last page changes nothing
      {3, 24, 39, 15, 18}, // Up: trunc(24 * 16 / (41 - 16))
      {4, 1, 16, 1, 25},   // Home
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Shot);
    EXPECT_EQ(Rows(shots[c.Shot]), Expect(c.From, c.To));
    uint8_t marker = 0;
    EXPECT_EQ(BarRow(shots[c.Shot], marker), c.BarRow);
    EXPECT_EQ(marker, c.Marker);
  }
}

TEST_F(ViewerTest, PageKeysAndTheLastPageRule) {
  WriteHostFile("REPORT.TXT", Numbered(1, 40));
  std::vector<ViewerKey> keys = {Ext(Scan::PgDn), Ext(Scan::PgDn), Ext(Scan::PgDn),
                                 Ext(Scan::PgUp), Ext(Scan::PgUp), Ext(Scan::PgUp)};
  for (int i = 0; i < 9; ++i)
    keys.push_back(Ext(Scan::Down));
  const auto shots = Run(keys);
  EXPECT_EQ(Rows(shots[1]), Expect(16, 31));
  EXPECT_EQ(Rows(shots[2]), Expect(25, 40)); // 31..40 would not fill the page
  EXPECT_EQ(Rows(shots[3]), Expect(25, 40));
  EXPECT_EQ(Rows(shots[4]), Expect(10, 25));
  EXPECT_EQ(Rows(shots[5]), Expect(1, 16));
  EXPECT_EQ(Rows(shots[6]), Expect(1, 16));
  // Top line 10: marker row trunc(10 * 16 / (41 - 16)) = 6, up-down arrow.
  EXPECT_EQ(Rows(shots[15]), Expect(10, 25));
  uint8_t marker = 0;
  EXPECT_EQ(BarRow(shots[15], marker), 6);
  EXPECT_EQ(marker, 18);
}

// Five lines fit on one page, so no key can move it.
TEST_F(ViewerTest, ShortFileStaysPut) {
  WriteHostFile("REPORT.TXT", Numbered(1, 5));
  const auto shots = Run({Ext(Scan::Down), Ext(Scan::PgDn), Ext(Scan::End)});
  for (const auto& s : shots) {
    EXPECT_EQ(Rows(s), Expect(1, 5));
    // Top line 1 and the end shown: the down arrow, in the last row.
    uint8_t marker = 0;
    EXPECT_EQ(BarRow(s, marker), 16);
    EXPECT_EQ(marker, 25);
  }
}

// Each case gives the rows the viewer shows for the raw file bytes.
TEST_F(ViewerTest, LinesFromTheFileBytes) {
  struct Case {
    const char* Name;
    std::string Content;
    std::vector<std::string> Rows;
  } cases[] = {
      {"final Ctrl-Z gives an empty last line", "one\r\ntwo\r\n\x1A", {"one", "two", ""}},
      {"no final break loses the last character", "one\r\ntwo", {"one", "tw"}},
      {"tabs and other controls close up",
       "a\tb\x01"
       "c\r\n",
       {"abc"}},
      {"Ctrl-Z inside breaks the line", "one\x1Atwo\r\n", {"one", "two"}},
      {"bare carriage returns", "one\rtwo\r", {"one", "two"}},
      {"empty file", "", {""}},
      {"one byte", "x", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteHostFile("REPORT.TXT", c.Content);
    const auto shots = Run({});
    std::vector<std::string> want = c.Rows;
    // Rows trims blanks, so unused page rows compare as empty strings.
    want.resize(16);
    EXPECT_EQ(Rows(shots[0]), want);
  }
}

// With W = 68, a row shows 67 characters followed by the 0xAF mark when more of the line lies to
// the right.
TEST_F(ViewerTest, SidewaysScrollMarks) {
  const std::string longLine = std::string(30, 'a') + std::string(50, 'b'); // 80 characters
  WriteHostFile("REPORT.TXT", "short\r\n" + longLine + "\r\n\r\nend\r\n");
  const auto shots = Run({Ext(Scan::Right), Ext(Scan::Right), Ext(Scan::Right), Ext(Scan::Right),
                          Ext(Scan::Left), Ext(Scan::Left), Ext(Scan::Left)});
  // An attribute byte is background * 16 + foreground: white on blue for the marks, yellow on blue
  // for the text.
  const uint8_t bright = Blue * 16 + 15, text = Blue * 16 + Yellow;
  // First page: the long line cut at W with 0xAF in white at its end.
  EXPECT_EQ(Row(shots[0], 2), longLine.substr(0, 67) + "\xAF");
  // Text cells start at screen column Left + 2 = 7, so column 74 holds the 68th cell, where the
  // mark sits.
  EXPECT_EQ(At(shots[0], 74, 5).Attr, bright);
  EXPECT_EQ(At(shots[0], 73, 5).Attr, text);
  // Right: MaxLen 81 (the line feed counts), so 1 -> 6 -> 11 -> 13 and no further.
  EXPECT_EQ(Row(shots[1], 1), "\xAE");
  EXPECT_EQ(At(shots[1], 7, 4).Attr, bright);
  EXPECT_EQ(Row(shots[1], 2), longLine.substr(5, 67) + "\xAF");
  EXPECT_EQ(Row(shots[1], 3), ""); // an empty line gets no mark
  EXPECT_EQ(Row(shots[2], 2), longLine.substr(10, 67) + "\xAF");
  // At the largest offset, 81 - 68 = 13, the end of the line fits, so all 68 cells hold text and
  // there is no right mark.
  EXPECT_EQ(Row(shots[3], 2), longLine.substr(12, 68));
  EXPECT_EQ(Row(shots[4], 2), longLine.substr(12, 68));
  // Left: 13 -> 8 -> 1.
  EXPECT_EQ(Row(shots[5], 2), longLine.substr(7, 67) + "\xAF");
  EXPECT_EQ(Row(shots[6], 2), longLine.substr(0, 67) + "\xAF");
  EXPECT_EQ(Row(shots[6], 1), "short");
  // The Right that could not move does not beep either.
  for (size_t i = 1; i < shots.size(); ++i)
    EXPECT_EQ(shots[i].Tones, shots[0].Tones);
}

// The cases show the rule: from offset 10 or less, Left returns to 1; from 11 or 13, it goes back
// five.
TEST_F(ViewerTest, LeftScrollsBackFiveOrToTheStart) {
  struct Case {
    const char* Name;
    size_t Length; // of the long line; MaxLen is one more (the line feed)
    int Rights;
    size_t From; // first character shown after one Left
  } cases[] = {
      {"6 to 1", 80, 1, 0},
      {"10 to 1", 77, 2, 0}, // Right stops at MaxLen - W = 10
      {"11 to 6", 80, 2, 5},
      {"13 to 8", 80, 3, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string line;
    for (size_t i = 0; i < c.Length; ++i)
      line += static_cast<char>('A' + i % 26);
    WriteHostFile("REPORT.TXT", "short\r\n" + line + "\r\n");
    std::vector<ViewerKey> keys(c.Rights, Ext(Scan::Right));
    keys.push_back(Ext(Scan::Left));
    const auto shots = Run(keys);
    EXPECT_EQ(Row(shots.back(), 2), line.substr(c.From, 67) + "\xAF");
  }
}

// Sideways = 0 turns off sideways scrolling. Right, the plain 'a', F10 and F5 each beep and change
// nothing, while Down does not beep.
TEST_F(ViewerTest, KeysThatBeep) {
  WriteHostFile("REPORT.TXT", std::string(100, 'x') + "\r\n");
  ViewArgs a;
  a.Sideways = 0;
  // No swap key given: F5 is an extended key like any other.
  const auto shots =
      Run({Ext(Scan::Right), Ch('a'), Ext(Scan::F10), Ext(Scan::F5), Ext(Scan::Down)}, a);
  ASSERT_EQ(shots.size(), 6u);
  EXPECT_EQ(Row(shots[1], 1), std::string(67, 'x') + "\xAF");
  for (int i = 1; i <= 4; ++i)
    EXPECT_GT(shots[i].Tones, shots[i - 1].Tones) << i;
  EXPECT_EQ(shots[5].Tones, shots[4].Tones);
}

// With no second file, the swap key closes the viewer at once.
TEST_F(ViewerTest, SwapKeyWithoutASecondFileClosesTheViewer) {
  WriteHostFile("REPORT.TXT", Numbered(1, 40));
  PaintScreen();
  const auto before = Snapshot();
  ViewArgs a;
  a.Swap = Scan::F5;
  const auto shots = Run({Ext(Scan::PgDn), Ext(Scan::F5), Ext(Scan::Down)}, a);
  ASSERT_EQ(shots.size(), 2u); // Down and the closing Esc were never read
  EXPECT_EQ(shots[1].Tones, shots[0].Tones);
  // Closing puts back the painted screen and removes the viewer's level.
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Stack.Count, 1);
}

TEST_F(ViewerTest, SwapKeepsEachFilesPlaceAndTitle) {
  WriteHostFile("DECODED.TXT", Numbered(1, 60));
  WriteHostFile("ENCODED.TXT", Numbered(101, 160));
  ViewArgs a;
  a.First = "C:\\DECODED.TXT";
  a.Second = "C:\\ENCODED.TXT";
  a.Swap = Scan::F5;
  a.FirstTitle = " DECODED WEATHER FILE ";
  a.SecondTitle = " ENC ";
  const auto shots = Run({Ext(Scan::PgDn), Ext(Scan::F5), Ext(Scan::Down), Ext(Scan::Down),
                          Ext(Scan::F5), Ext(Scan::F5)},
                         a);
  // Cells is indexed from 0, so index row 2, column 8 is screen row 3, column 9, where the title
  // starts.
  auto title = [](const ViewerShot& s, int len) {
    std::string t;
    for (int c = 0; c < len; ++c)
      t += static_cast<char>(s.Screen.Cells[2][8 + c].Ch);
    return t;
  };
  EXPECT_EQ(title(shots[0], 22), " DECODED WEATHER FILE ");
  EXPECT_EQ(At(shots[0], 9, 3).Attr, Magenta * 16 + Yellow);
  EXPECT_EQ(Rows(shots[1]), Expect(16, 31));
  EXPECT_EQ(Row(shots[2], 1), "Line 101");
  // The short title fills 5 of the 22 cells. The other 17 hold 0xCD again, so nothing of the
  // longer first title is left.
  EXPECT_EQ(title(shots[2], 22), " ENC \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                                 "\xCD\xCD\xCD");
  EXPECT_EQ(Row(shots[4], 1), "Line 103");
  EXPECT_EQ(Rows(shots[5]), Expect(16, 31)); // back where it was
  EXPECT_EQ(Row(shots[6], 1), "Line 103");
  // Each file is counted once; a swap reads the buffer once.
  EXPECT_EQ(shots[2].Stats.BufferReads, 2);
  EXPECT_EQ(shots[5].Stats.BufferReads, 3);
  EXPECT_EQ(shots[6].Stats.BufferReads - shots[5].Stats.BufferReads, 1);
  // Swapping back and forth reads no more blocks once both files are loaded.
  EXPECT_EQ(shots[6].Stats.BlockReads, shots[2].Stats.BlockReads);
}

// Shots 1 to 5 follow Up, PgUp, Home, Left and F4 on the first page. The rest follow moves on the
// last page. The Right changes nothing because each line is shorter than W, and none of these keys
// beeps.
TEST_F(ViewerTest, MovesAtEitherEndStayQuiet) {
  WriteHostFile("REPORT.TXT", Numbered(1, 40));
  ViewArgs a;
  a.Sideways = 1;
  const auto shots =
      Run({Ext(Scan::Up), Ext(Scan::PgUp), Ext(Scan::Home), Ext(Scan::Left), Ext(Scan::F4),
           Ext(Scan::End), Ext(Scan::Down), Ext(Scan::PgDn), Ext(Scan::End), Ext(Scan::Right)},
          a);
  for (size_t i = 1; i < shots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shots[i].Tones, shots[0].Tones);
    EXPECT_EQ(Rows(shots[i]), i <= 5 ? Expect(1, 16) : Expect(25, 40));
  }
}

// An empty title is replaced by the other file's title on both pages.
TEST_F(ViewerTest, FileTitlesOnTheFrame) {
  struct Case {
    const char* Name;
    std::string First, Second, ShownFirst, ShownSecond;
  } cases[] = {
      {"both", " ONE ", " TWO ", " ONE ", " TWO "},
      {"first only", " ONE ", "", " ONE ", " ONE "},
      {"second only", "", " TWO ", " TWO ", " TWO "},
  };
  WriteHostFile("ONE.TXT", Numbered(1, 20));
  WriteHostFile("TWO.TXT", Numbered(21, 40));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ViewArgs a;
    a.First = "C:\\ONE.TXT";
    a.Second = "C:\\TWO.TXT";
    a.Swap = Scan::F5;
    a.FirstTitle = c.First;
    a.SecondTitle = c.Second;
    const auto shots = Run({Ext(Scan::F5)}, a);
    ASSERT_EQ(shots.size(), 2u);
    // PutText column left + 3 counts from 0: screen column 9 of row 3.
    auto title = [](const ViewerShot& s) {
      std::string t;
      for (int col = 9; col < 14; ++col)
        t += static_cast<char>(At(s, col, 3).Ch);
      return t;
    };
    EXPECT_EQ(title(shots[0]), c.ShownFirst);
    EXPECT_EQ(title(shots[1]), c.ShownSecond);
    EXPECT_EQ(Row(shots[1], 1), "Line 021");
    EXPECT_EQ(At(shots[1], 9, 3).Attr, Magenta * 16 + Yellow);
  }
}

// The viewport, cursor position and attribute are set to odd values so that any change shows. The
// cursor is expected to be hidden afterwards even though it was turned on before.
TEST_F(ViewerTest, LeavesTheScreenCursorAndAttributeAsTheyWere) {
  WriteHostFile("REPORT.TXT", Numbered(1, 40));
  PaintScreen();
  Window(10, 10, 60, 20);
  GotoXY(7, 3);
  Console().TextAttr = 0x4E;
  CursorOn(true);
  const auto before = Snapshot();
  const auto shots = Run({Ext(Scan::End)});
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(WhereX(), 7);
  EXPECT_EQ(WhereY(), 3);
  EXPECT_EQ(Console().TextAttr, 0x4E);
  EXPECT_EQ(Console().WinLeft, 10);
  EXPECT_TRUE(CursorHidden());
  EXPECT_EQ(Stack.Count, 1);
}

// No REPORT.TXT exists, so no idle turn ever runs and no shot is taken.
TEST_F(ViewerTest, MissingFileOpensAndClosesAtOnce) {
  PaintScreen();
  const auto before = Snapshot();
  const auto shots = Run({});
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Stack.Count, 1);
}

} // namespace
