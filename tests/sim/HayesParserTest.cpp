// The simulated modem's command reader and parser, from tables.
#include "sim/HayesParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Renders bytes for a failure message. A control byte or a byte from 0x7F up becomes a backslash,
// 'x' and its decimal value from std::to_string, so a CR (13) shows as "\x13".
std::string Show(std::string_view bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    if (c < 0x20 || c >= 0x7F)
      s += "\\x" + std::to_string(c);
    else
      s += static_cast<char>(c);
  }
  return s;
}

// Every event the bytes give, as text: "C:<line>", "R", "O".
std::vector<std::string> Events(std::string_view bytes) {
  CommandLineReader r;
  std::vector<std::string> out;
  for (unsigned char c : bytes) {
    switch (r.Feed(c)) {
    case LineEvent::Command:
      out.push_back("C:" + r.Line());
      break;
    case LineEvent::Repeat:
      out.push_back("R");
      break;
    case LineEvent::Overflow:
      out.push_back("O");
      break;
    case LineEvent::None:
      break;
    }
  }
  return out;
}

// Text before "AT" is dropped and any case of "at" starts a line. Backspace removes typed
// characters. "A/" reports Repeat without needing a CR. Lone CRs, and text with no "AT", give
// nothing. A 300-character line gives one Overflow, and the reader still finds the next line.
TEST(HayesParser, ReaderFindsCommandLines) {
  const struct {
    std::string Bytes;
    std::vector<std::string> Expected;
  } cases[] = {
      {"AT\r", {"C:"}},
      {"ATE1 V1\r", {"C:E1 V1"}},
      {"at&f\r", {"C:&f"}},
      {"aT\r", {"C:"}},
      {"+++ATH0\r", {"C:H0"}},      // what came before AT is dropped
      {"~~AAT Z\r", {"C: Z"}},      // a doubled A still starts AT
      {"ATX1\x08\x08Z\r", {"C:Z"}}, // backspace takes characters back
      {"AT\x08T\r", {"C:"}},        // back over the T, and T again
      {"ATE1\n\x01\r", {"C:E1"}},   // control characters are dropped
      {"A/", {"R"}},
      {"ATZ\rA/", {"C:Z", "R"}},
      {"\r\rHELLO\r", {}},
      {"ATD5550100\rATH\r", {"C:D5550100", "C:H"}},
      {"AT" + std::string(300, 'E') + "\rATZ\r", {"O", "C:Z"}},
  };
  // Many inputs hold control bytes, so Show is what makes a failing case readable.
  for (const auto& c : cases)
    EXPECT_EQ(Events(c.Bytes), c.Expected) << Show(c.Bytes);
}

// Here '?' ends the line and '#' erases. In "ATE1!X1#?" the '#' takes back the last '1' and '?'
// ends the line, giving "E1!X", while '!' stays as an ordinary character.
TEST(HayesParser, ReaderUsesTheEndAndEraseCharactersGiven) {
  CommandLineReader r;
  std::string got;
  for (unsigned char c : std::string_view("ATE1!X1#?"))
    if (r.Feed(c, '?', '#') == LineEvent::Command) got = r.Line();
  EXPECT_EQ(got, "E1!X");
}

// Builds an expected command. In the cases below, Value -1 marks a command typed without digits
// ("H", "Z", "&F"), whereas "S7=" with nothing after the '=' gives 0.
AtCommand C(const char* name, int value, int reg = -1, bool query = false, const char* dial = "") {
  AtCommand c;
  c.Name = name;
  c.Value = value;
  c.Register = reg;
  c.Query = query;
  c.Dial = dial;
  return c;
}

// Letters are read in either case ("e0" gives "E"), "&" joins the next letter into one name, and
// spaces between commands are skipped. D takes the whole rest of the line as its dial string,
// spaces and later commands included, as the "E1DP5551234 S7=1" case shows.
TEST(HayesParser, CommandLinesSplitIntoCommands) {
  const struct {
    std::string_view Line;
    std::vector<AtCommand> Expected;
  } cases[] = {
      {"", {}},
      {"E1 S7=60 S11=55 V1 X1 S0=0",
       {C("E", 1), C("S", 60, 7), C("S", 55, 11), C("V", 1), C("X", 1), C("S", 0, 0)}},
      {"e0v0q1", {C("E", 0), C("V", 0), C("Q", 1)}},
      {"H", {C("H", -1)}},
      {"H0Z", {C("H", 0), C("Z", -1)}},
      {"S7?", {C("S", -1, 7, true)}},
      {"S7=", {C("S", 0, 7)}},
      {"S12=255", {C("S", 255, 12)}},
      {"&F&C1&D2", {C("&F", -1), C("&C", 1), C("&D", 2)}},
      {"X4 M1 L2 I", {C("X", 4), C("M", 1), C("L", 2), C("I", -1)}},
      {"DT9,1-800-555-0100,51", {C("D", -1, -1, false, "T9,1-800-555-0100,51")}},
      {"E1DP5551234 S7=1", {C("E", 1), C("D", -1, -1, false, "P5551234 S7=1")}},
      {"O", {C("O", -1)}},
  };
  // got starts empty for each case, so Expected is the whole output of one call.
  for (const auto& c : cases) {
    std::vector<AtCommand> got;
    EXPECT_TRUE(ParseCommandLine(c.Line, got)) << c.Line;
    EXPECT_EQ(got, c.Expected) << c.Line;
  }
}

// Refused are values outside a command's range (E2, X5, V9, Q2), a register or value above 255, S
// with no '=' or '?', S with no register number, unknown letters, a bare '&' and a number too
// large to hold. "E1 Y0" shows that one bad command fails the whole line.
TEST(HayesParser, BadCommandLinesAreRefused) {
  for (std::string_view line : {"E2", "X5", "V9", "S256=1", "S7=256", "S7", "S=1", "S?", "K", "+++",
                                "&", "&Z", "E1 Y0", "S7=1000000000000", "Q2", "?"}) {
    std::vector<AtCommand> got;
    EXPECT_FALSE(ParseCommandLine(line, got)) << line;
  }
}

// Only the digits are kept, so "W@!" gives an empty string.
TEST(HayesParser, DialDigitsLeaveOutModifiers) {
  EXPECT_EQ(DialDigits("T9,1-800-555-0100,51"), "91800555010051");
  EXPECT_EQ(DialDigits("P(316) 555-0123;"), "3165550123");
  EXPECT_EQ(DialDigits("W@!"), "");
}

} // namespace
