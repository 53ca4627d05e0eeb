// Whole logs through the decoder, and the program itself.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "wxdecode/WxDecode.h"

namespace {

// Splits the output at each CR LF. A last piece with no CR LF fails the check and is dropped.
std::vector<std::string> OutputLines(const std::string& out) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < out.size()) {
    const size_t end = out.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    if (end == std::string::npos) break;
    lines.push_back(out.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Twenty-one dashes on each side of the text.
const std::string Header =
    std::string(21, '-') + " Access on: 01/05/1991 @ 11:58:02 " + std::string(21, '-');
const std::string Footer = std::string(27, '-') + " End of DUAT Session. " + std::string(27, '-');

// Plain text lines are copied as they stand. Each report is followed by decoded lines indented two
// spaces, with wrapped parts indented four.
TEST(Log, MixedTextAndReports) {
  const std::string log = Header +
                          "\r\n"
                          "DUAT MAIN MENU\r\n"
                          "\r\n"
                          "METAR KJFK 051151Z 18005KT 10SM FEW250 22/11 A3002=\r\n"
                          "TAF\r\n"
                          "KJFK 051130Z 0512/0618 20010KT P6SM SCT040\r\n"
                          "     FM051800 22015G25KT 5SM -SHRA BKN025\r\n"
                          "     TEMPO 0520/0524 2SM TSRA OVC010CB=\r\n"
                          "ENTER SELECTION: 18005KT\r\n" +
                          Footer + "\r\n\x1A";
  const std::vector<std::string> want = {
      Header,
      "DUAT MAIN MENU",
      "",
      "METAR KJFK 051151Z 18005KT 10SM FEW250 22/11 A3002=",
      "  Station KJFK, routine report (METAR), day 5 at 11:51 UTC",
      "  Wind from 180\xF8 at 5 knots",
      "  Visibility 10 statute miles",
      "  Sky: few clouds at 25000 feet",
      "  Temperature 22\xF8"
      "C (72\xF8"
      "F), dew point 11\xF8"
      "C (52\xF8"
      "F)",
      "  Altimeter 30.02 inches of mercury (1017 hPa)",
      "TAF",
      "KJFK 051130Z 0512/0618 20010KT P6SM SCT040",
      "     FM051800 22015G25KT 5SM -SHRA BKN025",
      "     TEMPO 0520/0524 2SM TSRA OVC010CB=",
      "  Station KJFK, forecast (TAF), issued day 5 at 11:30 UTC, valid from day 5",
      "    at 12:00 to day 6 at 18:00 UTC",
      "  Wind from 200\xF8 at 10 knots",
      "  Visibility more than 6 statute miles",
      "  Sky: scattered clouds at 4000 feet",
      "  From day 5 at 18:00 UTC: wind from 220\xF8 at 15 knots gusting to 25 knots;",
      "    visibility 5 statute miles; weather: light rain showers; sky: broken",
      "    clouds at 2500 feet; ceiling 2500 feet",
      "  Temporarily from day 5 at 20:00 to day 5 at 24:00 UTC: visibility 2",
      "    statute miles; weather: thunderstorm with rain; sky: overcast at 1000",
      "    feet (cumulonimbus); ceiling 1000 feet",
      "ENTER SELECTION: 18005KT",
      Footer,
  };
  EXPECT_EQ(OutputLines(wx::DecodeLog(log)), want);
}

// An indented line continues the report. A line led by a station and a time group starts the next
// report even without the METAR word, and plain text ends it.
TEST(Log, ReportEndsAtTheNextReportOrPlainText) {
  const std::string log = "METAR KJFK 051151Z 18005KT\n"
                          "  10SM A3002\n"
                          "KLGA 051151Z 27010KT\n"
                          "END OF REPORTS\n";
  const std::vector<std::string> want = {
      "METAR KJFK 051151Z 18005KT",
      "  10SM A3002",
      "  Station KJFK, routine report (METAR), day 5 at 11:51 UTC",
      "  Wind from 180\xF8 at 5 knots",
      "  Visibility 10 statute miles",
      "  Altimeter 30.02 inches of mercury (1017 hPa)",
      "KLGA 051151Z 27010KT",
      "  Station KLGA, routine report (METAR), day 5 at 11:51 UTC",
      "  Wind from 270\xF8 at 10 knots",
      "END OF REPORTS",
  };
  EXPECT_EQ(OutputLines(wx::DecodeLog(log)), want);
}

// Lines over 76 characters break at the last blank, which is dropped; with no blank they break at
// 76. A lone CR, a lone LF and Ctrl-Z each end a line. Tabs and control bytes are kept.
TEST(Log, LinesCopiedAsTheyStandButNeverOver76) {
  const std::string longWords = std::string(70, 'a') + " " + std::string(20, 'b');
  const std::string noBlank(100, 'c');
  const std::string log = longWords + "\r" + noBlank + "\n\tTAB\x01\r\n\x1A" + "after\x1A";
  const std::vector<std::string> want = {std::string(70, 'a'),
                                         std::string(20, 'b'),
                                         std::string(76, 'c'),
                                         std::string(24, 'c'),
                                         "\tTAB\x01",
                                         "",
                                         "after"};
  EXPECT_EQ(OutputLines(wx::DecodeLog(log)), want);
  EXPECT_EQ(wx::DecodeLog(""), "");
}

// The program, as the review runs it.
class Program : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/wxdecode-test-XXXXXX";
    // mkdtemp fills in the Xs in the array itself, so tmpl then holds the path.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    Dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  // Returns the child's exit status, or -1 if it did not exit normally. Exit codes 99 and 98 mean
  // that chdir or execv failed in the child.
  int Run(std::vector<std::string> args) {
    const std::string exe = VELTRAN_BINARY_DIR "/wxdecode/wxdecode";
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(Dir.c_str()) != 0) _exit(99);
      // execv wants writable char pointers. args is a copy, so a.data() points into live buffers
      // owned by this call.
      std::vector<char*> argv{const_cast<char*>(exe.c_str())};
      for (std::string& a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      freopen("/dev/null", "w", stderr);
      execv(exe.c_str(), argv.data());
      _exit(98);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(Dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path Dir;
};

TEST_F(Program, WritesTheOutputAndSaysSo) {
  const std::string log = "METAR KJFK 051151Z 18005KT\r\n\x1A";
  // The log is stored in lowercase but named in uppercase on the command line, and the run still
  // succeeds.
  std::ofstream(Dir / "veltrano.log", std::ios::binary) << log;
  // An existing output file is replaced in full by the decoded text.
  std::ofstream(Dir / "VELTRANO.DEC", std::ios::binary) << "old";
  EXPECT_EQ(Run({"VELTRANO.LOG", "VELTRANO.DEC"}), 0);
  EXPECT_EQ(Get("VELTRANO.DEC"), wx::DecodeLog(log));

  struct Case {
    std::vector<std::string> Args;
    int Code;
  } cases[] = {
      {{}, 1},
      {{"VELTRANO.LOG"}, 1},
      {{"a", "b", "c"}, 1},
      {{"MISSING.LOG", "OUT.DEC"}, 2},
      {{"VELTRANO.LOG", "nofolder/OUT.DEC"}, 3},
      {{"--help"}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Run(c.Args), c.Code) << testing::PrintToString(c.Args);
  // Neither failing run with OUT.DEC as its output leaves that file behind.
  EXPECT_FALSE(std::filesystem::exists(Dir / "OUT.DEC"));
}

} // namespace
