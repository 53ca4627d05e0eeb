/*
 * Exercises the session capture log. OpenCaptureLog creates the log or reopens an existing one,
 * ResetCaptureLine clears the line being built, and CaptureChar folds received characters into
 * lines of at most 80 columns. FlushCapture and CloseCaptureLog put the buffered lines on disk,
 * and the close also adds the footer and a Ctrl-Z. When a log already exists, opening it asks the
 * user: Y erases it, N appends to it and Esc cancels. History lines and the installation id come
 * from the fixture's clock and its files.
 */
#include "OnlineFixture.h"
#include "platform/Keyboard.h"
#include "toolkit/TextUtil.h"

namespace {

const std::string Header =
    "--------------------- Access on: 03/07/1991 @ 09:05:30 ---------------------";
const std::string Footer =
    "--------------------------- End of DUAT Session. ---------------------------";

class CaptureLogTest : public OnlineTest {
protected:
  // One whole session: a fresh log, the characters captured, the footer.
  std::string Session(const std::string& received) {
    // Every character must be accepted. The log is read back only after the close, so it includes
    // the footer.
    EXPECT_EQ(OpenCaptureLog(), LogOpenResult::Opened);
    ResetCaptureLine();
    for (char c : received)
      EXPECT_TRUE(CaptureChar(c));
    EXPECT_TRUE(CloseCaptureLog());
    return ReadBytes("VELTRANO.LOG");
  }
};

TEST_F(CaptureLogTest, HeaderAndFooterFrameTheSessionAndOneCtrlZEndsIt) {
  EXPECT_EQ(Header.size(), 76u);
  EXPECT_EQ(Footer.size(), 76u);
  EXPECT_EQ(Session("METAR KXYZ\r\n"), Header + "\r\nMETAR KXYZ\r\n" + Footer + "\r\n\x1A");
}

struct CaptureCase {
  const char* Name;
  std::string Received;
  std::string Lines; // what lands between header and footer
};

TEST_F(CaptureLogTest, ReceivedCharactersBecomeLines) {
  const std::string hundred = [] {
    std::string s;
    for (int i = 0; i < 100; ++i)
      s += static_cast<char>('0' + i % 10);
    return s;
  }();
  const CaptureCase cases[] = {
      {"carriage return overstrikes", "ABC\rX\n", "XBC\r\n"},
      {"backspaces", "ABC\b\bZ\n", "AZC\r\n"},
      {"backspace stops at column 1", "\b\b\bA\n", "A\r\n"},
      {"100 characters cut to 80", hundred + "\n", hundred.substr(0, 80) + "\r\n"},
      {"past 80, back to the start", hundred + "\rXY\n", "XY" + hundred.substr(2, 78) + "\r\n"},
      {"blank line", "     \n", "\r\n"},
      {"trailing blanks removed", "A B   \n", "A B\r\n"},
      {"CR LF line ends", "ONE\r\nTWO\r\n", "ONE\r\nTWO\r\n"},
      {"text after the last line feed is not written", "ONE\nTWO", "ONE\r\n"},
  };
  for (const CaptureCase& c : cases) {
    // The old log is removed on every pass, so opening never finds one and asks the question.
    std::filesystem::remove(File("VELTRANO.LOG"));
    EXPECT_EQ(Session(c.Received), Header + "\r\n" + c.Lines + Footer + "\r\n\x1A") << c.Name;
  }
}

TEST_F(CaptureLogTest, LinesGoToTheDiskTogether) {
  ASSERT_EQ(OpenCaptureLog(), LogOpenResult::Opened);
  ResetCaptureLine();
  for (char c : std::string("ONE\r\nTWO\r\n"))
    EXPECT_TRUE(CaptureChar(c));
  // Finished lines wait in memory: before the flush, only the header and its CR LF are on disk.
  EXPECT_EQ(ReadBytes("VELTRANO.LOG"), Header + "\r\n");
  EXPECT_TRUE(FlushCapture());
  EXPECT_EQ(ReadBytes("VELTRANO.LOG"), Header + "\r\nONE\r\nTWO\r\n");
  // a flood without a pause: 16 KiB at a time
  const std::string line = std::string(78, 'x') + "\r\n";
  for (int i = 0; i < 300; ++i)
    for (char c : line)
      CaptureChar(c);
  // The 12 bytes are the CR LF after the header plus "ONE\r\nTWO\r\n". 16 KiB is 16384 bytes; 204
  // lines of 80 bytes make 16320, and the 205th line reaches 16400. So writing happens at whole
  // lines, once the buffer crosses the limit.
  const size_t onDisk = ReadBytes("VELTRANO.LOG").size() - Header.size() - 12;
  EXPECT_EQ(onDisk, 16400u) << "the 205 lines of the first 16 KiB";
  EXPECT_TRUE(CloseCaptureLog());
  // At the close the rest follows: all 300 lines of 80 bytes, then the footer and 3 bytes of CR,
  // LF and Ctrl-Z.
  EXPECT_EQ(ReadBytes("VELTRANO.LOG").size(), Header.size() + 12 + 300 * 80 + Footer.size() + 3);
}

TEST_F(CaptureLogTest, PrintAllEchoesWholeLinesToThePrinter) {
  ASSERT_EQ(PrinterFile.Open("LPT1", DosFile::Write), 0);
  ASSERT_EQ(OpenCaptureLog(), LogOpenResult::Opened);
  ResetCaptureLine();
  for (char c : std::string("BEFORE\nHALF"))
    CaptureChar(c);
  Config.PrintAll = 1; // F7 in the middle of a line: that whole line prints
  for (char c : std::string(" LINE\nAFTER\n"))
    CaptureChar(c);
  Config.PrintAll = 0;
  for (char c : std::string("OFF AGAIN\n"))
    CaptureChar(c);
  CloseCaptureLog();
  PrinterFile.Close();
  // The printer gets the whole line that was in progress when PrintAll was set, plus every line
  // until it was cleared. It never gets the lines before or after.
  EXPECT_EQ(ReadBytes("LPT1.PRN"), "HALF LINE\r\nAFTER\r\n");
}

TEST_F(CaptureLogTest, PrinterThatCannotBeWrittenFailsTheLine) {
  ASSERT_EQ(OpenCaptureLog(), LogOpenResult::Opened);
  ResetCaptureLine();
  Config.PrintAll = 1; // the printer was never opened
  CaptureChar('A');
  // A failed printer write makes CaptureChar return false at the line's end, yet the line still
  // reaches the log.
  EXPECT_FALSE(CaptureChar('\n'));
  CloseCaptureLog();
  EXPECT_NE(ReadBytes("VELTRANO.LOG").find("\r\nA\r\n"), std::string::npos);
}

TEST_F(CaptureLogTest, ExistingLogAsksWhetherToOverwrite) {
  WriteBytes("VELTRANO.LOG", "OLD\r\n\x1A");
  bool asked = false;
  SetIdleHook([&] {
    if (!asked && OnScreen("Last DUAT Session Review File Exists!")) {
      asked = true;
      EXPECT_TRUE(OnScreen("Do you want to overwrite it? [Y]"));
      EXPECT_TRUE(OnScreen("Enter Y to Erase or N to Add."));
      ScriptKeys("Y");
    }
  });
  EXPECT_EQ(OpenCaptureLog(), LogOpenResult::Opened);
  EXPECT_TRUE(asked);
  CloseCaptureLog();
  // Y erases the old text, so only the new, empty session is left.
  EXPECT_EQ(ReadBytes("VELTRANO.LOG"), Header + "\r\n" + Footer + "\r\n\x1A");
}

TEST_F(CaptureLogTest, AddingPutsAnEmptyLineWhereTheCtrlZWas) {
  const std::string old = Header + "\r\nOLD\r\n" + Footer + "\r\n";
  WriteBytes("VELTRANO.LOG", old + "\x1A");
  ScriptKeys("N");
  ASSERT_EQ(OpenCaptureLog(), LogOpenResult::Opened);
  ResetCaptureLine();
  for (char c : std::string("NEW\r\n"))
    CaptureChar(c);
  CloseCaptureLog();
  // The old Ctrl-Z is replaced by CR LF, which leaves an empty line between the two sessions.
  EXPECT_EQ(ReadBytes("VELTRANO.LOG"), old + "\r\n" + Header + "\r\nNEW\r\n" + Footer + "\r\n\x1A");
}

TEST_F(CaptureLogTest, AppendingStartsAtTheFirstCtrlZOfTheLast128Bytes) {
  const std::string session = "\r\n" + Header + "\r\n" + Footer + "\r\n\x1A";
  const struct {
    std::string Old, Kept;
  } cases[] = {
      // a Ctrl-Z before the last 128 bytes is text like any other
      {std::string(200, 'x') + "\x1A" + std::string(200, 'y'),
       std::string(200, 'x') + "\x1A" + std::string(200, 'y')},
      {std::string(200, 'x') + "\x1A" + std::string(10, 'y'), std::string(200, 'x')},
      {"\x1A\x1A", ""},
      {"NO MARK", "NO MARK"},
  };
  // In the first case the file is 401 bytes, so the last 128 start at byte 273; the Ctrl-Z at byte
  // 200 lies before them and is kept as text. The second file is 211 bytes, its window starts at
  // byte 83, and the log is cut at byte 200. "\x1A\x1A" is cut at its first byte, leaving nothing.
  // A log without any mark is kept whole.
  for (const auto& c : cases) {
    WriteBytes("VELTRANO.LOG", c.Old);
    ScriptKeys("N");
    ASSERT_EQ(OpenCaptureLog(), LogOpenResult::Opened);
    CloseCaptureLog();
    EXPECT_EQ(ReadBytes("VELTRANO.LOG"), c.Kept + session) << c.Old.size();
  }
}

TEST_F(CaptureLogTest, EscAtTheQuestionLeavesTheLogUntouched) {
  WriteBytes("VELTRANO.LOG", "OLD\r\n\x1A");
  ScriptKeys("\x1B");
  // Esc gives Cancelled, leaves the file unopened and leaves its bytes as they were.
  EXPECT_EQ(OpenCaptureLog(), LogOpenResult::Cancelled);
  EXPECT_FALSE(CaptureLog.IsOpen());
  EXPECT_EQ(ReadBytes("VELTRANO.LOG"), "OLD\r\n\x1A");
}

TEST_F(CaptureLogTest, LogThatCannotBeCreatedFails) {
  LogFileName = "NOSUCH\\VELTRANO.LOG";
  // A folder that does not exist means the log cannot be created, and the result is Failed.
  EXPECT_EQ(OpenCaptureLog(), LogOpenResult::Failed);
  EXPECT_FALSE(CaptureLog.IsOpen());
}

TEST_F(CaptureLogTest, ReadOnlyLogFailsAndKeepsItsText) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  WriteBytes("VELTRANO.LOG", "OLD\r\n\x1A");
  std::filesystem::permissions(File("VELTRANO.LOG"), std::filesystem::perms::owner_read);
  ScriptKeys("N");
  EXPECT_EQ(OpenCaptureLog(), LogOpenResult::Failed);
  EXPECT_EQ(ReadBytes("VELTRANO.LOG"), "OLD\r\n\x1A");
}

TEST_F(CaptureLogTest, HistoryLineAfterEachSession) {
  WriteBytes("VELTRANO.ID", "ABCDEFGH\r\n");
  AppendHistory();
  AdvanceVirtualClock(6100); // a minute later
  AppendHistory();
  // Only the last five characters of the id are written, "DEFGH". A clock step of 6100 is 61
  // seconds, so 09:05:30 becomes 09:06:31.
  EXPECT_EQ(ReadBytes("DUATREC.HIS"), "DEFGH 03/07/1991 09:05:30\r\nDEFGH 03/07/1991 09:06:31\r\n");
}

TEST_F(CaptureLogTest, InstallationIdIsMadeOnceAndKept) {
  std::string id = InstallationId();
  ASSERT_EQ(id.size(), 8u);
  EXPECT_EQ(id.substr(0, 3), "VLT");
  EXPECT_EQ(ReadBytes("VELTRANO.ID"), id + "\r\n");
  ResetInstallationId();
  // After the cached id is forgotten, it is read back from the file rather than made again.
  EXPECT_EQ(InstallationId(), id);
  WriteBytes("VELTRANO.ID", "AB\r\n");
  ResetInstallationId();
  // An id shorter than 8 characters is padded with blanks to 8.
  EXPECT_EQ(InstallationId(), "AB      ");
}

} // namespace
