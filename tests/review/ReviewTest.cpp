/*
 * Drives the log review through the ReviewTest fixture. A log is placed on drive C:,
 * ReviewLastSession runs with keys fed from the idle hook, and the screens captured before each
 * key are checked. The fixture's decode script appends a line to RUNS on each run, so Runs()
 * counts decoder launches, and the decoded file's first line echoes its argument count and
 * arguments. Tests cover when the decoder runs again, judged by file stamps, how the command is
 * split, the window layout, switching views, session keys, decoder errors, and restoring the
 * screen afterwards.
 */
#include "ReviewFixture.h"

namespace {

// Two sessions of one line each, shared by most tests.
const std::string TwoSessions = ReviewTest::Log({{"METAR KJFK 051151Z 18005KT"}, {"SECOND"}});

// The first review decodes and restamps both files with the same moment, so the second review runs
// nothing.
TEST_F(ReviewTest, DecodesOnlyWhenTheLogIsNewer) {
  Put("VELTRANO.LOG", TwoSessions);
  SetStamp("VELTRANO.LOG", Stamp(10));
  auto shots = Review();
  EXPECT_EQ(Runs(), 1);
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(Get("VELTRANO.DEC").substr(0, 30), "DECODED 2:VELTRANO.LOG VELTRAN");
  // Both files carry the moment of the decoding.
  EXPECT_EQ(StampOf("VELTRANO.LOG"), PackDosTime(1991, 1, 5, 12, 0, 0));
  EXPECT_EQ(StampOf("VELTRANO.DEC"), StampOf("VELTRANO.LOG"));

  Review();
  EXPECT_EQ(Runs(), 1) << "nothing new in the log";

  struct Case {
    int LogAbove; // two-second steps of the log's stamp above the decoded file's
    int Runs;
  } cases[] = {{1, 1}, {0, 1}, {-3, 1}, {2, 2}};
  for (const Case& c : cases) {
    const int before = Runs();
    // Both stamps are set again each pass, because a decoding in the previous pass restamps both
    // files.
    SetStamp("VELTRANO.DEC", Stamp(20));
    SetStamp("VELTRANO.LOG", Stamp(20) + c.LogAbove);
    Review();
    EXPECT_EQ(Runs() - before, c.Runs - 1) << "log above by " << c.LogAbove;
  }
}

TEST_F(ReviewTest, DeletedDecodedFileIsMadeAgain) {
  Put("VELTRANO.LOG", TwoSessions);
  Review();
  Review();
  EXPECT_EQ(Runs(), 1);
  // Removing the decoded file forces a run even though the log's stamp has not changed.
  std::filesystem::remove(Dir / "VELTRANO.DEC");
  Review();
  EXPECT_EQ(Runs(), 2);
  EXPECT_TRUE(Exists("VELTRANO.DEC"));
}

// The first word names the program and the rest become its arguments, with extra and trailing
// blanks dropped. 'DECODE' still runs decode, and a one-word command passes no arguments.
TEST_F(ReviewTest, CommandSplitAtItsFirstBlank) {
  struct Case {
    const char* Command;
    const char* Args; // what the decoder was given
  } cases[] = {
      {"decode VELTRANO.LOG  ", "DECODED 1:VELTRANO.LOG"},
      {"DECODE   VELTRANO.LOG VELTRANO.DEC ", "DECODED 2:VELTRANO.LOG VELTRANO.DEC"},
      {"fixed", "DECODED 0:"},
  };
  // Without a second parameter it writes the decoded file itself.
  Program("decode",
          "echo run >> RUNS\n"
          "{ printf 'DECODED %s:%s\\r\\n' $# \"$*\"; cat VELTRANO.LOG; } > VELTRANO.DEC\n");
  // 'fixed' writes the decoded file without adding to RUNS; only the one-word case uses it.
  Program("fixed",
          "{ printf 'DECODED %s:%s\\r\\n' $# \"$*\"; cat VELTRANO.LOG; } > VELTRANO.DEC\n");
  Put("VELTRANO.LOG", TwoSessions);
  for (const Case& c : cases) {
    // The decoded file is deleted each pass, so a decoding must happen and its first line shows
    // this command's arguments.
    std::filesystem::remove(Dir / "VELTRANO.DEC");
    Config.DecoderCommand = c.Command;
    Review();
    const std::string dec = Get("VELTRANO.DEC");
    EXPECT_EQ(dec.substr(0, dec.find('\r')), c.Args) << c.Command;
  }
}

TEST_F(ReviewTest, DecodedFileFirstAndF5SwitchesEachKeepingItsPlace) {
  std::vector<std::string> many;
  for (int i = 1; i <= 40; ++i)
    many.push_back("LINE " + std::to_string(i));
  Put("VELTRANO.LOG", Log({many}));
  auto shots =
      Review({Ext(Scan::Down), Ext(Scan::F5), Ext(Scan::PgDn), Ext(Scan::F5), Ext(Scan::F5)});
  ASSERT_EQ(shots.size(), 6u);
  // The decoded file (one line longer at the top) with its title on the frame.
  EXPECT_EQ(Row(shots[0], 2).substr(4, 22), " DECODED WEATHER FILE ");
  EXPECT_EQ(Row(shots[0], 3).substr(2, 30), "DECODED 2:VELTRANO.LOG VELTRAN");
  EXPECT_EQ(Row(shots[1], 3).substr(2, 8), "--------");
  EXPECT_EQ(Row(shots[2], 2).substr(4, 22), " ENCODED WEATHER FILE ");
  EXPECT_EQ(Row(shots[2], 3).substr(2, 8), "--------");
  EXPECT_EQ(Row(shots[3], 3).substr(2, 8), "LINE 16 ");
  EXPECT_EQ(Row(shots[4], 3).substr(2, 8), "--------") << "the decoded one where it was";
  EXPECT_EQ(Row(shots[4], 2).substr(4, 22), " DECODED WEATHER FILE ");
  EXPECT_EQ(Row(shots[5], 3).substr(2, 8), "LINE 16 ") << "the coded one where it was";
  EXPECT_NE(Row(shots[0], 24)
                .find("Press {Esc} Key to Exit \xCD\xCD\xCD Press F5 to Toggle "
                      "ENCODED/DECODED Weather"),
            std::string::npos)
      << Row(shots[0], 24);
}

TEST_F(ReviewTest, WindowWithBothFiles) {
  Put("VELTRANO.LOG", TwoSessions);
  // On the first screen rows 1 and 25 stay blank and row 3 holds the decoder's first line. Rows 4
  // to 7 hold the first session's header, line and footer and the second header, so 'SECOND' lands
  // on row 8.
  auto shots = Review();
  ASSERT_FALSE(shots.empty());
  const std::string& s = shots[0];
  auto bars = [](int n) { return std::string(n, '\xCD'); };
  auto blanks = [](int n) { return std::string(n, ' '); };
  EXPECT_EQ(Row(s, 1), blanks(80));
  EXPECT_EQ(Row(s, 2), "\xD5" + bars(3) + " DECODED WEATHER FILE " + bars(2) +
                           "Review DUAT Information" + bars(28) + "\xB8");
  EXPECT_EQ(Row(s, 3), "\xB3 DECODED 2:VELTRANO.LOG VELTRANO.DEC" + blanks(41) + "\xB2\xB3");
  EXPECT_EQ(Row(s, 8), "\xB3 SECOND" + blanks(70) + "\xB2\xB3");
  EXPECT_EQ(Row(s, 19), "\xB3" + blanks(77) + "\x19\xB3");
  EXPECT_EQ(Row(s, 20), "\xC6" + bars(78) + "\xB5");
  EXPECT_EQ(Row(s, 21), "\xB3   Use: Home=To Top    {\x18}=Up    PgUp=Page Up            "
                        "F3=Next Session      \xB3");
  EXPECT_EQ(Row(s, 22), "\xB3        {\x1B} =Move Left           {\x1A} =Move Right         "
                        "F4=Last Session      \xB3");
  EXPECT_EQ(Row(s, 23), "\xB3        End =To End    {\x19}=Down  PgDn=Page Down       "
                        "F7/F8=Print All/Page    \xB3");
  EXPECT_EQ(Row(s, 24), "\xD4" + bars(3) + " Press {Esc} Key to Exit " + bars(3) +
                            " Press F5 to Toggle ENCODED/DECODED Weather " + bars(3) + "\xBE");
  EXPECT_EQ(Row(s, 25), blanks(80));
}

TEST_F(ReviewTest, DecoderOffShowsTheLogAloneWithoutTitles) {
  // With UseDecoder 0 nothing runs and no decoded file appears. The log shows from its first
  // header, the window has no title or F5 hint, and F5 leaves the screen unchanged.
  Config.UseDecoder = 0;
  Put("VELTRANO.LOG", TwoSessions);
  auto shots = Review({Ext(Scan::F5)});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(Runs(), 0);
  EXPECT_FALSE(Exists("VELTRANO.DEC"));
  EXPECT_EQ(shots[0], shots[1]) << "F5 does nothing";
  EXPECT_EQ(Row(shots[0], 3).substr(2, 21), std::string(21, '-'));
  EXPECT_EQ(Row(shots[0], 2).find("WEATHER FILE"), std::string::npos);
  EXPECT_NE(Row(shots[0], 2).find("Review DUAT Information"), std::string::npos);
  EXPECT_EQ(Row(shots[0], 24).find("F5"), std::string::npos);
}

TEST_F(ReviewTest, NoLog) {
  // For both decoder settings a missing log shows its message, never opens the review window and
  // never runs the decoder.
  for (int useDecoder : {0, 1}) {
    Config.UseDecoder = static_cast<uint8_t>(useDecoder);
    auto shots = Review({});
    EXPECT_TRUE(Holds(shots, "Review File not Found")) << useDecoder;
    EXPECT_FALSE(Holds(shots, "Review DUAT Information"));
    EXPECT_EQ(Runs(), 0);
  }
}

TEST_F(ReviewTest, DecoderThatCannotRun) {
  // Each case stops the launch a different way: a missing program, a missing, blank or
  // unknown-drive path, no execute permission, a folder named as the program, or an executable
  // text without '#!'. The last case also shows that blanks around the path are accepted. Every
  // case shows its text, ends the review and leaves no decoded file.
  Put("VELTRANO.LOG", TwoSessions);
  Put("EMPTY/.keep", "");
  Program("TOOLS/decode", "echo run >> RUNS\n");
  Program("TOOLS/private", "echo run >> RUNS\n", 0644);
  Put("TOOLS/notes.txt", "these are not instructions\n");
  chmod((Dir / "TOOLS/notes.txt").c_str(), 0755);
  struct Case {
    const char* Path;
    const char* Command;
    const char* Text;
  } cases[] = {
      {"C:\\", "missing VELTRANO.LOG VELTRANO.DEC", "Decoder File Not Found"},
      {"C:\\NOSUCH", "decode VELTRANO.LOG VELTRANO.DEC", "Decoder Path not Found"},
      {"   ", "decode VELTRANO.LOG VELTRANO.DEC", "Decoder Path not Found"},
      {"Q:\\", "decode VELTRANO.LOG VELTRANO.DEC", "Decoder Path not Found"},
      {"C:\\TOOLS", "private VELTRANO.LOG", "Access Denied"},
      {"C:\\TOOLS", "EMPTY x", "Access Denied"},
      {" C:\\TOOLS ", "notes.txt x", "Invalid Format"},
  };
  // TOOLS/EMPTY is a folder, so 'EMPTY x' under C:\TOOLS names a folder rather than a program.
  Put("TOOLS/EMPTY/.keep", "");
  for (const Case& c : cases) {
    Config.DecoderPath = c.Path;
    Config.DecoderCommand = c.Command;
    auto shots = Review({});
    EXPECT_TRUE(Holds(shots, c.Text)) << c.Path << " " << c.Command;
    EXPECT_FALSE(Holds(shots, "Review DUAT Information")) << "the review ends";
    EXPECT_EQ(Runs(), 0);
    EXPECT_FALSE(Exists("VELTRANO.DEC"));
  }
}

TEST_F(ReviewTest, DecoderErrorTexts) {
  struct Case {
    int Code;
    const char* Text;
  } cases[] = {
      {2, "Decoder File Not Found"},
      {3, "Decoder Path not Found"},
      {5, "Access Denied"},
      {8, "Not Enough Memory"},
      {10, "Invalid Environment"},
      {11, "Invalid Format"},
      {4, "Unknown Error (  4) occured"},
      {18, "Unknown Error ( 18) occured"},
      {255, "Unknown Error (255) occured"},
  };
  // Codes in the table get fixed texts; any other code is shown padded to three characters, as in
  // '(  4)'.
  for (const Case& c : cases)
    EXPECT_EQ(DecoderErrorText(c.Code), c.Text) << c.Code;
}

TEST_F(ReviewTest, DecoderThatWritesNothing) {
  Put("VELTRANO.LOG", TwoSessions);
  // The decoder runs once but writes no output file, which has its own message and ends the
  // review.
  Program("decode", "echo run >> RUNS\nexit 0\n");
  auto shots = Review({});
  EXPECT_EQ(Runs(), 1);
  EXPECT_TRUE(Holds(shots, "Decoder Output File not Found"));
  EXPECT_FALSE(Holds(shots, "Review DUAT Information"));
}

TEST_F(ReviewTest, DecoderExitCodeAndOldOutputCount) {
  // A decoder that fails leaves the old decoded file, which is shown.
  Put("VELTRANO.LOG", TwoSessions);
  Put("VELTRANO.DEC", "OLD DECODING\r\n\x1A");
  // A log 30 seconds newer makes a run due. Exit code 7 opens no error box, and the old decoded
  // file's first line is shown.
  SetStamp("VELTRANO.DEC", Stamp(0));
  SetStamp("VELTRANO.LOG", Stamp(30));
  Program("decode", "echo run >> RUNS\nexit 7\n");
  auto shots = Review();
  EXPECT_EQ(Runs(), 1);
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(Row(shots[0], 3).substr(2, 12), "OLD DECODING");
}

TEST_F(ReviewTest, SessionKeysOverSeveralSessions) {
  Config.UseDecoder = 0;
  std::vector<std::vector<std::string>> sessions;
  for (int s = 1; s <= 4; ++s) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i)
      lines.push_back("S" + std::to_string(s) + " L" + std::to_string(i));
    sessions.push_back(lines);
  }
  Put("VELTRANO.LOG", Log(sessions));
  // F3 moves the top to the next session's header and F4 to the previous one. F4 at the first
  // session stays put, and F3 from the last shows the last page, with the final footer on row 18.
  auto shots = Review({Ext(Scan::F3), Ext(Scan::F3), Ext(Scan::F4), Ext(Scan::F4), Ext(Scan::F4),
                       Ext(Scan::F3), Ext(Scan::F3), Ext(Scan::F3), Ext(Scan::F3)});
  ASSERT_EQ(shots.size(), 10u);
  auto top = [&](size_t i) { return Row(shots[i], 3).substr(2, 43); };
  auto header = [](int n) {
    return std::string(21, '-') + " Access on: 01/0" + std::to_string(n) + "/1991";
  };
  EXPECT_EQ(top(0), header(1));
  EXPECT_EQ(top(1), header(2));
  EXPECT_EQ(top(2), header(3));
  EXPECT_EQ(top(3), header(2));
  EXPECT_EQ(top(4), header(1));
  EXPECT_EQ(top(5), header(1)) << "no earlier session: stays at the top";
  EXPECT_EQ(top(6), header(2));
  EXPECT_EQ(top(7), header(3));
  EXPECT_EQ(top(8), header(4));
  // No further session: the last page.
  EXPECT_EQ(Row(shots[9], 18).substr(2, 30), std::string(27, '-') + " En") << shots[9];
}

} // namespace

namespace {

TEST_F(ReviewTest, LeavesTheScreenAsItWas) {
  // The first two cases share a command: the first decodes, and the second finds the decoded file
  // current and only shows it.
  Put("VELTRANO.LOG", TwoSessions);
  struct Case {
    const char* Command;
    bool Log;
  } cases[] = {
      {"decode VELTRANO.LOG VELTRANO.DEC", true},  // decoded and shown
      {"decode VELTRANO.LOG VELTRANO.DEC", true},  // shown without decoding
      {"missing x", true},                         // an error box
      {"decode VELTRANO.LOG VELTRANO.DEC", false}, // no log
  };
  for (const Case& c : cases) {
    if (!c.Log) std::filesystem::remove(Dir / "VELTRANO.LOG");
    Config.DecoderCommand = c.Command;
    // (r + col) % 26 gives every cell a letter unlike its row and column neighbours, so any cell
    // left changed shows in the comparison.
    for (int r = 1; r <= 25; ++r)
      for (int col = 0; col < 80; ++col)
        PutText(static_cast<uint16_t>(col), static_cast<uint16_t>(r),
                std::string(1, static_cast<char>('a' + (r + col) % 26)));
    const std::string before = RawScreen();
    Review();
    EXPECT_EQ(RawScreen(), before) << c.Command;
    // After every kind of ending the program stack must be back to a single entry.
    EXPECT_EQ(ProgramStack.Count, 1) << c.Command;
  }
}

} // namespace
