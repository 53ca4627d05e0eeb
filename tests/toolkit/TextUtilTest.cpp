/*
 * Checks the toolkit's text helpers: trimming, centring, padding, case, blanks, decimal and $-hex
 * number parsing, hex words and the printable test. It then checks the date, time, Wait and file
 * helpers on the fixture's PC. String cases pair a name with a lambda and an expected result, so
 * one loop reports each failure by its name. The Wait tests use the virtual clock and scripted
 * keys to cover midnight, Esc and other keys.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ToolkitFixture.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "toolkit/TextUtil.h"

namespace {

struct StringCase {
  const char* Name;
  // A lambda, so that routines which change their argument in place, such as RemoveBlanks, fit the
  // same table.
  std::function<std::string()> Run;
  std::string Expected;
};

TEST(TextUtil, StringRoutines) {
  const StringCase cases[] = {
      {"TrimLeft", [] { return TrimLeft("  ab "); }, "ab "},
      {"TrimRight", [] { return TrimRight("  ab  "); }, "  ab"},
      {"Trim", [] { return Trim("  ab  "); }, "ab"},
      {"Trim blanks only", [] { return Trim("   "); }, ""},
      {"Center odd blank right", [] { return Center("  AB "); }, " AB  "},
      {"Center keeps length", [] { return Center("X     "); }, "  X   "},
      {"PadLeft", [] { return PadLeft("7", 2, '0'); }, "07"},
      {"PadLeft longer", [] { return PadLeft("123", 2, '0'); }, "123"},
      {"PadRight", [] { return PadRight("ab", 5, '.'); }, "ab..."},
      {"PadRight longer", [] { return PadRight("abc", 2, '.'); }, "abc"},
      {"UpperCase", [] { return UpperCase("az\x81Z1"); }, "AZ\x81Z1"},
      {"ReplaceBlanks", [] { return ReplaceBlanks(" 1 2", '0'); }, "0102"},
      {"RemoveBlanks",
       [] {
         std::string s = " a b  c ";
         RemoveBlanks(s);
         return s;
       },
       "abc"},
      {"RemoveBlanks keeps 80 characters",
       [] {
         // These 82 characters are cut to the first 80, which are 79 'a' and a blank. The blank is
         // then removed, and "bc" never takes part.
         std::string s = std::string(79, 'a') + " bc";
         RemoveBlanks(s);
         return s;
       },
       std::string(79, 'a')},
      {"Center empty", [] { return Center(""); }, ""},
      {"Center blanks only", [] { return Center("   "); }, "   "},
      {"Center full", [] { return Center("ABC"); }, "ABC"},
      {"PadLeft width 0", [] { return PadLeft("", 0, '0'); }, ""},
      {"PadLeft empty", [] { return PadLeft("", 3, '*'); }, "***"},
      {"ByteToStr", [] { return ByteToStr(7); }, "7"},
      {"ByteToStr 255", [] { return ByteToStr(255); }, "255"},
      {"LongToStr negative", [] { return LongToStr(-1200); }, "-1200"},
      {"LongToStr zero", [] { return LongToStr(0); }, "0"},
      {"YesNo true", [] { return YesNo(true); }, "Y"},
      {"YesNo false", [] { return YesNo(false); }, "N"},
  };
  // The case name is attached to each failure.
  for (const auto& c : cases)
    EXPECT_EQ(c.Run(), c.Expected) << c.Name;
}

// Only a capital Y in the first position counts: lowercase, empty and a leading blank all fail.
TEST(TextUtil, IsYes) {
  EXPECT_TRUE(IsYes("Y"));
  EXPECT_TRUE(IsYes("Yes"));
  EXPECT_FALSE(IsYes("y"));
  EXPECT_FALSE(IsYes(""));
  EXPECT_FALSE(IsYes("N"));
  EXPECT_FALSE(IsYes(" Y"));
}

struct NumberCase {
  std::string Text;
  int32_t Long;
  uint16_t Int;
  uint8_t Byte;
};

TEST(TextUtil, NumberConversions) {
  // Int and Byte are always the low 16 and 8 bits of the Long value, so 300 gives 44. Any text the
  // parse rejects gives 0 everywhere. That covers trailing blanks, tabs, a sign after $ or after
  // digits, unprefixed hex, and values outside the signed 32-bit range. Leading blanks and a sign
  // before $ are accepted.
  const NumberCase cases[] = {
      {"42", 42, 42, 42},
      {" 42", 42, 42, 42},
      {"42 ", 0, 0, 0},
      {"$1F", 31, 31, 31},
      {"$1f", 31, 31, 31},
      {"300", 300, 300, 44},
      {"-1", -1, 0xFFFF, 0xFF},
      {"+5", 5, 5, 5},
      {"", 0, 0, 0},
      {"  ", 0, 0, 0},
      {"-", 0, 0, 0},
      {"$", 0, 0, 0},
      {"1a", 0, 0, 0},
      {"70000", 70000, 70000 & 0xFFFF, 70000 & 0xFF},
      {"2147483647", 2147483647, 0xFFFF, 0xFF},
      {"-2147483648", INT32_MIN, 0, 0},
      {"2147483648", 0, 0, 0},
      {"99999999999", 0, 0, 0},
      {"-2147483649", 0, 0, 0},
      {"00000000000042", 42, 42, 42},
      {"  -7", -7, 0xFFF9, 0xF9},
      {"- 7", 0, 0, 0},
      {"7-", 0, 0, 0},
      {"\t7", 0, 0, 0},
      {"$7FFFFFFF", 2147483647, 0xFFFF, 0xFF},
      {"$80000000", 0, 0, 0},
      {"$FFFFFFFF", 0, 0, 0},
      {"-$10", -16, 0xFFF0, 0xF0},
      {"$-10", 0, 0, 0},
      {"$1G", 0, 0, 0},
      {"1F", 0, 0, 0},
      {"0x1F", 0, 0, 0},
      {"$ 1", 0, 0, 0},
      {"65536", 65536, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToLong(c.Text), c.Long) << '"' << c.Text << '"';
    EXPECT_EQ(StrToInt(c.Text), c.Int) << '"' << c.Text << '"';
    EXPECT_EQ(StrToByte(c.Text), c.Byte) << '"' << c.Text << '"';
  }
}

TEST(TextUtil, HexToWord) {
  // Only the low 16 bits remain: "12345" is 0x12345, which keeps 0x2345 = 9029, and "10000" keeps
  // 0.
  const std::pair<const char*, uint16_t> cases[] = {
      {"3F8", 1016}, {"3f8", 1016},       {"12345", 9029}, {"", 0},   {"FFFF", 65535},
      {"2F8", 760},  {"0000FFFF", 65535}, {"10000", 0},    {"a", 10},
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(HexToWord(text), value) << text;
}

TEST(TextUtil, IsPrintable) {
  for (int c = 0; c < 256; ++c) {
    // 32 through 122 plus backspace, line feed and carriage return, so '{' to '~' and everything
    // from 127 up fail.
    const bool expected = (c >= 32 && c <= 122) || c == 8 || c == 10 || c == 13;
    EXPECT_EQ(IsPrintable(static_cast<uint8_t>(c)), expected) << c;
  }
  EXPECT_FALSE(IsPrintable('~'));
  EXPECT_FALSE(IsPrintable(9));
  EXPECT_TRUE(IsPrintable(13));
}

using TextUtilPc = ToolkitTest;

TEST_F(TextUtilPc, DateAndTimeStrings) {
  // The date is month/day/year and the time is hours:minutes:seconds, each zero-padded.
  UseVirtualClock(1991, 1, 5, 7, 3, 9);
  EXPECT_EQ(DateStr(), "01/05/1991");
  EXPECT_EQ(TimeStr(), "07:03:09");
  UseVirtualClock(2003, 12, 31, 23, 59, 58);
  EXPECT_EQ(DateStr(), "12/31/2003");
  EXPECT_EQ(TimeStr(), "23:59:58");
}

// Hundredths since midnight, read from GetTime.
int HundredthsNow() {
  DosTime t = GetTime();
  return ((t.Hour * 60 + t.Minute) * 60 + t.Second) * 100 + t.Hundredths;
}

TEST_F(TextUtilPc, WaitRunsItsDuration) {
  bool escaped = false;
  const int start = HundredthsNow();
  Wait(250, 0, escaped);
  EXPECT_FALSE(escaped);
  EXPECT_NEAR(HundredthsNow() - start, 250, 2);
}

TEST_F(TextUtilPc, WaitAcrossMidnightCountsTheRestFromMidnight) {
  UseVirtualClock(1991, 1, 5, 23, 59, 50);
  bool escaped = false;
  // Ten seconds pass before midnight and the remaining 26 after it, about 2600 hundredths.
  Wait(3600, 0, escaped);
  EXPECT_FALSE(escaped);
  EXPECT_EQ(GetDate().Day, 6);
  EXPECT_NEAR(HundredthsNow(), 2601, 3); // about 00:00:26
}

TEST_F(TextUtilPc, EscEndsWaitAtOnce) {
  // Key 27 is Esc. It must end the wait within 200 hundredths and be consumed.
  ScriptKeyAfter(100, 27);
  bool escaped = false;
  const int start = HundredthsNow();
  Wait(3600, 0, escaped);
  EXPECT_TRUE(escaped);
  EXPECT_LT(HundredthsNow() - start, 200);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(TextUtilPc, EscEndsWaitAcrossMidnight) {
  UseVirtualClock(1991, 1, 5, 23, 59, 59);
  // Esc arrives at about 00:00:04, under 1000 hundredths past midnight.
  ScriptKeyAfter(500, 27);
  bool escaped = false;
  Wait(3600, 0, escaped);
  EXPECT_TRUE(escaped);
  EXPECT_LT(HundredthsNow(), 1000);
}

// With a stop flag of 0, another key is ignored and the full 500 elapse. With 1, an extended key
// ends the wait early. Neither key sets escaped, because neither is Esc.
TEST_F(TextUtilPc, OtherKeyEndsWaitOnlyWithStopFlag) {
  ScriptKeyAfter(100, 'a');
  bool escaped = false;
  int start = HundredthsNow();
  Wait(500, 0, escaped);
  EXPECT_FALSE(escaped);
  EXPECT_NEAR(HundredthsNow() - start, 500, 2);

  ScriptKeyAfter(100, 0, 72);
  start = HundredthsNow();
  Wait(500, 1, escaped);
  EXPECT_FALSE(escaped);
  EXPECT_LT(HundredthsNow() - start, 200);
}

// Wait only sets escaped and never clears it.
TEST_F(TextUtilPc, EscFlagIsNeverCleared) {
  bool escaped = true;
  Wait(10, 0, escaped);
  EXPECT_TRUE(escaped);
}

// A missing name gives IoCode 103. Name matching ignores case. A directory counts as no file and
// DeleteFile leaves it in place.
TEST_F(TextUtilPc, FileChecks) {
  IoCode = 0;
  EXPECT_FALSE(FileExists("MISSING.TXT"));
  EXPECT_EQ(IoCode, 103);

  WriteHostFile("HERE.TXT", "x");
  EXPECT_TRUE(FileExists("HERE.TXT"));
  EXPECT_EQ(IoCode, 0);
  EXPECT_TRUE(FileExists("here.txt"));
  std::filesystem::create_directory(Dir / "SUB");
  EXPECT_FALSE(FileExists("SUB"));
  EXPECT_EQ(IoCode, 103);
  EXPECT_FALSE(DeleteFile("SUB"));
  EXPECT_TRUE(std::filesystem::exists(Dir / "SUB"));

  EXPECT_FALSE(DeleteFile("MISSING.TXT"));
  EXPECT_EQ(IoCode, 103);
  EXPECT_TRUE(DeleteFile("HERE.TXT"));
  EXPECT_EQ(IoCode, 0);
  EXPECT_FALSE(std::filesystem::exists(Dir / "HERE.TXT"));
}

} // namespace
