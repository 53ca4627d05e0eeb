// F7 prints the whole file, F8 the page, on the printer argument.
#include "ViewerTestFixture.h"

namespace {

// Bare LF or CR breaks become CR LF, Ctrl-Z ends the file, a last line without a break gets one,
// lines are cut to 255 characters and tabs pass through.
TEST_F(ViewerTest, WholeFileGoesToThePrinterLineByLine) {
  struct Case {
    const char* Name;
    std::string Content, Printed;
  } cases[] = {
      {"CR LF lines", Numbered(1, 40), Numbered(1, 40)},
      {"bare LF and CR", "a\nb\rc\r\n", "a\r\nb\r\nc\r\n"},
      {"Ctrl-Z ends the file", "a\r\nb\r\n\x1Ajunk\r\n", "a\r\nb\r\n"},
      {"no final break", "a\r\nlast", "a\r\nlast\r\n"},
      {"long line cut to 255", std::string(300, 'y') + "\r\nz\r\n",
       std::string(255, 'y') + "\r\nz\r\n"},
      {"tabs kept", "a\tb\r\n", "a\tb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteHostFile("REPORT.TXT", c.Content);
    // The printer is reopened for each case, so PrinterText holds only that case's output.
    ASSERT_EQ(Printer.Open("C:\\PRINTER.OUT", DosFile::Write), 0);
    Run({Ext(Scan::F7)});
    EXPECT_EQ(PrinterText(), c.Printed);
  }
}

TEST_F(ViewerTest, WholeFilePrintKeepsThePlace) {
  WriteHostFile("REPORT.TXT", Numbered(1, 40));
  std::vector<ViewerKey> keys(9, Ext(Scan::Down));
  keys.push_back(Ext(Scan::F7));
  const auto shots = Run(keys);
  EXPECT_EQ(Rows(shots[10]), Expect(10, 25));
  uint8_t marker = 0;
  EXPECT_EQ(BarRow(shots[10], marker), 6);
  EXPECT_EQ(PrinterText(), Numbered(1, 40));
}

TEST_F(ViewerTest, AfterAWholeFilePrintTheBarFollowsItsFormulaAlone) {
  struct Case {
    const char* Name;
    int Lines, BarRow;
    uint8_t Marker;
  } cases[] = {
      {"long file at its top: trunc(16 / 25) = 0 gives row 1", 40, 1, 25},
      {"line count equal to the page: row 1", 15, 1, 25},
      {"short file: a negative row marks none", 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteHostFile("REPORT.TXT", Numbered(1, c.Lines));
    ASSERT_EQ(Printer.Open("C:\\PRINTER.OUT", DosFile::Write), 0);
    const auto shots = Run({Ext(Scan::F7)});
    uint8_t marker = 0;
    // A bar row of 0 with marker 0 means no row is marked.
    EXPECT_EQ(BarRow(shots[1], marker), c.BarRow);
    EXPECT_EQ(marker, c.Marker);
  }
}

TEST_F(ViewerTest, PagePrintIgnoresSidewaysScroll) {
  const std::string wide = std::string(50, 'a') + std::string(50, 'b');
  WriteHostFile("REPORT.TXT", "x\ty\r\n" + wide + "\r\n" + Numbered(3, 40));
  const auto shots = Run({Ext(Scan::Down), Ext(Scan::Right), Ext(Scan::F8)});
  // The page starts with a blank CR LF and then its 16 rows, each cut to 80 characters from the
  // line's start whatever the sideways scroll.
  std::string want = "\r\n" + wide.substr(0, 80) + "\r\n" + Numbered(3, 17);
  EXPECT_EQ(PrinterText(), want);
  EXPECT_EQ(Rows(shots[3]), Rows(shots[2])); // shown again as it was
}

TEST_F(ViewerTest, PagePrintOfAShortFileHasEmptyRows) {
  WriteHostFile("REPORT.TXT", Numbered(1, 3));
  Run({Ext(Scan::F8), Ext(Scan::F8)});
  std::string page = "\r\n" + Numbered(1, 3);
  // Three lines plus 13 empty rows make up the 16 page rows.
  for (int j = 0; j < 13; ++j)
    page += "\r\n";
  const std::string want = page + page;
  EXPECT_EQ(PrinterText(), want);
}

TEST_F(ViewerTest, PrinterThatFailsIsNotReported) {
  WriteHostFile("REPORT.TXT", Numbered(1, 40));
  // With the printer closed, F7 and F8 go on silently, and Down still moves the view by one line.
  Printer.Close(); // every write fails
  const auto shots = Run({Ext(Scan::F7), Ext(Scan::F8), Ext(Scan::Down)});
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(Rows(shots[2]), Expect(1, 16));
  EXPECT_EQ(Rows(shots[3]), Expect(2, 17));
  EXPECT_EQ(shots[3].Tones, shots[0].Tones); // no beep, no error box
  EXPECT_EQ(Stack.Count, 1);
}

} // namespace
