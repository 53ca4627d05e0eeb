// The 8000-byte read buffer: when it is read again and where it is placed;
// files that are not what the viewer expects.
#include "ViewerTestFixture.h"

#include <filesystem>
#include <random>

namespace {

// 2000 lines of 40 bytes: line k starts at 40 * (k - 1).
std::string FortyByteLines() {
  std::string text;
  char line[48];
  for (int i = 1; i <= 2000; ++i) {
    std::snprintf(line, sizeof line, "Line %04d%-29s\r\n", i, "");
    text += line;
  }
  return text;
}

std::string LineName(int k) {
  char name[16];
  std::snprintf(name, sizeof name, "Line %04d", k);
  return name;
}

TEST_F(ViewerTest, BufferIsReadOnlyNearItsEdges) {
  WriteHostFile("REPORT.TXT", FortyByteLines());
  std::vector<ViewerKey> keys(150, Ext(Scan::Down)); // top at 6000: 8000 still in buffer
  keys.push_back(Ext(Scan::Down));                   // 6040 + 2000 passes it: read at 3040
  keys.push_back(Ext(Scan::End));                    // read at 79999 - 8000
  keys.insert(keys.end(), 134, Ext(Scan::Up));       // top 73999 is still 2000 inside
  keys.push_back(Ext(Scan::Up));                     // 73960: read at 68960
  keys.insert(keys.end(), 75, Ext(Scan::Up));        // top 70960 is still 2000 inside
  keys.push_back(Ext(Scan::Up));                     // 70920: read at 65920
  keys.push_back(Ext(Scan::Home));                   // read at 0
  keys.push_back(Ext(Scan::Home));                   // already there
  const auto shots = Run(keys);
  struct Case {
    size_t Shot;
    long Reads;
    int Top;
  } cases[] = {{0, 1, 1},      {150, 1, 151},  {151, 2, 152},  {152, 3, 1985}, {286, 3, 1851},
               {287, 4, 1850}, {362, 4, 1775}, {363, 5, 1774}, {364, 6, 1},    {365, 6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Shot);
    EXPECT_EQ(shots[c.Shot].Stats.BufferReads, c.Reads);
    EXPECT_EQ(Row(shots[c.Shot], 1).substr(0, 9), LineName(c.Top));
  }
  EXPECT_EQ(Row(shots[152], 16).substr(0, 9), LineName(2000));
  // Only the counting pass read blocks; the message is gone from the separator.
  EXPECT_EQ(shots.back().Stats.BlockReads, shots[0].Stats.BlockReads);
  for (int col = 59; col <= 74; ++col) {
    EXPECT_EQ(At(shots[151], col, 20).Ch, 0xCD) << col;
    EXPECT_EQ(At(shots[151], col, 20).Attr, Magenta * 16 + Yellow) << col;
  }
}

TEST_F(ViewerTest, BufferIsNotMovedDownWithinTheMarginOfTheEnd) {
  // 277 lines of 40 bytes: the last byte is at 11079. After the read at
  // 3040 (buffer 3040..11039) the top line at 9080 is 2000 from the end.
  std::string text = FortyByteLines().substr(0, 277 * 40);
  WriteHostFile("REPORT.TXT", text);
  std::vector<ViewerKey> keys(151, Ext(Scan::Down));
  keys.insert(keys.end(), 76, Ext(Scan::Down));
  const auto shots = Run(keys);
  EXPECT_EQ(shots[151].Stats.BufferReads, 2);
  EXPECT_EQ(Row(shots[227], 1).substr(0, 9), LineName(228));
  EXPECT_EQ(Row(shots[227], 16).substr(0, 9), LineName(243));
  EXPECT_EQ(shots[227].Stats.BufferReads, 2);
}

// The frame, the separator, the help lines and the shadow of the window
// and the scroll bar column are the same in every shot.
void ExpectShapeKept(const std::vector<ViewerShot>& shots) {
  ASSERT_FALSE(shots.empty());
  const TextScreen& first = shots[0].Screen;
  for (size_t i = 1; i < shots.size(); ++i)
    for (int row = 2; row < 25; ++row)
      for (int col = 3; col < 80; ++col) {
        const bool text = row >= 3 && row <= 18 && col >= 5 && col <= 75;
        if (text) continue;
        const Cell a = first.Cells[row][col], b = shots[i].Screen.Cells[row][col];
        ASSERT_TRUE(a.Ch == b.Ch && a.Attr == b.Attr)
            << "shot " << i << " row " << row + 1 << " col " << col + 1;
      }
  for (const ViewerShot& s : shots)
    for (int i = 1; i <= 16; ++i)
      ASSERT_TRUE(ViewerTest::At(s, 75, 3 + i).Ch == 0xB2 ||
                  ViewerTest::At(s, 75, 3 + i).Attr == 0x70);
}

const std::vector<ViewerKey> EveryKey = {
    Ext(Scan::End),  Ext(Scan::Up),   Ext(Scan::PgUp), Ext(Scan::Right), Ext(Scan::Right),
    Ext(Scan::Down), Ext(Scan::PgDn), Ext(Scan::F3),   Ext(Scan::F4),    Ext(Scan::F8),
    Ext(Scan::Home), Ext(Scan::Left), Ext(Scan::F7),   Ext(Scan::End),   Ext(Scan::F4),
    Ext(Scan::Home), Ext(Scan::F3),   Ext(Scan::PgDn), Ext(Scan::PgUp),  Ch('q')};

TEST_F(ViewerTest, OutsideFilesOfAnyShape) {
  std::mt19937 random(1991);
  std::string binary(200000, '\0');
  for (char& c : binary)
    c = static_cast<char>(random());
  std::string noCr;
  while (noCr.size() < 3'000'000)
    noCr += "word word word word word word word word word word word word\n";
  std::string flat = noCr.substr(0, 200); // line feeds are not shown
  std::erase(flat, '\n');
  struct Case {
    const char* Name;
    std::string Content;
    std::string FirstRow;
  } cases[] = {
      {"empty", "", ""},
      {"binary", binary, ""},
      {"no carriage return", noCr, flat.substr(0, 67) + "\xAF"},
      {"a line of megabytes",
       "Line 001\r\n" + std::string(4'000'000, 'x') + "\r\n" + Numbered(3, 40), "Line 001"},
      {"only breaks", std::string(50000, '\r'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteHostFile("REPORT.TXT", c.Content);
    ASSERT_EQ(Printer.Open("C:\\PRINTER.OUT", DosFile::Write), 0);
    ViewerStats() = ViewerStatsRecord{};
    const auto shots = Run(EveryKey);
    ASSERT_EQ(shots.size(), EveryKey.size() + 1);
    ExpectShapeKept(shots);
    if (c.Name != std::string("binary")) {
      EXPECT_EQ(Row(shots[0], 1).substr(0, c.FirstRow.size()), c.FirstRow);
    }
    // Blocks are read for the counting pass, printing and long lines, not
    // for every key.
    EXPECT_LT(shots.back().Stats.BlockReads, 200);
    EXPECT_EQ(Stack.Count, 1);
  }
}

TEST_F(ViewerTest, LineOfMegabytesMovesLikeAnyOther) {
  WriteHostFile("REPORT.TXT",
                "Line 001\r\n" + std::string(3'000'000, 'x') + "\r\n" + Numbered(3, 40));
  const auto shots = Run({Ext(Scan::Down), Ext(Scan::Down), Ext(Scan::Up), Ext(Scan::Up),
                          Ext(Scan::End), Ext(Scan::Home), Ext(Scan::Down)});
  EXPECT_EQ(Row(shots[1], 1), std::string(67, 'x') + "\xAF");
  EXPECT_EQ(Row(shots[1], 2), "Line 003");
  EXPECT_EQ(Row(shots[2], 1), "Line 003");
  EXPECT_EQ(Row(shots[3], 1), std::string(67, 'x') + "\xAF");
  EXPECT_EQ(Row(shots[4], 1), "Line 001");
  EXPECT_EQ(Rows(shots[5]), Expect(25, 40));
  EXPECT_EQ(Row(shots[6], 1), "Line 001");
  // The long line is walked once and then remembered.
  EXPECT_EQ(shots[7].Stats.BlockReads, shots[1].Stats.BlockReads);
}

TEST_F(ViewerTest, FileThatShrinksIsCountedAgain) {
  WriteHostFile("REPORT.TXT", FortyByteLines());
  const auto shots = Run({Ext(Scan::End), Ext(Scan::End)}, {}, [&](size_t key) {
    if (key == 0) std::filesystem::resize_file(Dir / "REPORT.TXT", 1000);
  });
  EXPECT_EQ(Row(shots[1], 1).substr(0, 9), LineName(1));  // back at the top
  EXPECT_EQ(Row(shots[2], 1).substr(0, 9), LineName(10)); // 25 lines left
  EXPECT_EQ(Row(shots[2], 16).substr(0, 9), LineName(25));
}

TEST_F(ViewerTest, FileRemovedWhileShown) {
  WriteHostFile("REPORT.TXT", FortyByteLines());
  WriteHostFile("OTHER.TXT", Numbered(1, 40));
  ViewArgs a;
  a.Second = "C:\\OTHER.TXT";
  a.Swap = Scan::F5;
  const auto shots =
      Run({Ext(Scan::End), Ext(Scan::F7), Ext(Scan::F5), Ext(Scan::Down)}, a, [&](size_t key) {
        if (key == 0) {
          std::filesystem::remove(Dir / "REPORT.TXT");
          std::filesystem::remove(Dir / "OTHER.TXT");
        }
      });
  // The open file is still read; the other one cannot be opened: the view ends.
  EXPECT_EQ(Row(shots[1], 16).substr(0, 9), LineName(2000));
  EXPECT_EQ(PrinterText(), FortyByteLines());
  EXPECT_EQ(shots.size(), 3u);
  EXPECT_EQ(Stack.Count, 1);
}

} // namespace
