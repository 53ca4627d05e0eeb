#include "platform/KeyDecode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Codes = std::vector<uint8_t>;

std::string Show(std::string_view bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    if (c == 0x1b)
      s += "\\e";
    else if (c < 0x20 || c >= 0x7F)
      s += "\\x" + std::to_string(c);
    else
      s += static_cast<char>(c);
  }
  return s;
}

struct Case {
  std::string_view Bytes;
  Codes Expected;
};

TEST(KeyDecode, SequencesGiveThePcCodes) {
  const Case cases[] = {
      {"a", {'a'}},
      {"Z~ ", {'Z', '~', ' '}},
      {"\r", {13}},
      {"\t", {9}},
      {"\x7f", {8}},
      {"\x08", {8}},
      {"\x1b", {27}},
      {"\x1b\x1b", {27, 27}},
      {"\x03", {3}},
      // function keys: SS3 and CSI forms, Linux console, Alt forms
      {"\x1bOP", {0, 59}},
      {"\x1bOS", {0, 62}},
      {"\x1b[11~", {0, 59}},
      {"\x1b[15~", {0, 63}},
      {"\x1b[17~", {0, 64}},
      {"\x1b[21~", {0, 68}},
      {"\x1b[[A", {0, 59}},
      {"\x1b[[E", {0, 63}},
      {"\x1b[1;3P", {0, 104}},
      {"\x1b[21;3~", {0, 113}},
      {"\x1b\x1bOP", {0, 104}},
      {"\x1b\x1b[15~", {0, 108}},
      {"\x1b[1;2P", {0, 84}},
      {"\x1b[1;5Q", {0, 95}},
      // cursor and editing keys
      {"\x1b[A", {0, 72}},
      {"\x1bOB", {0, 80}},
      {"\x1b[D", {0, 75}},
      {"\x1bOC", {0, 77}},
      {"\x1b[H", {0, 71}},
      {"\x1bOF", {0, 79}},
      {"\x1b[1~", {0, 71}},
      {"\x1b[4~", {0, 79}},
      {"\x1b[7~", {0, 71}},
      {"\x1b[5~", {0, 73}},
      {"\x1b[6~", {0, 81}},
      {"\x1b[2~", {0, 82}},
      {"\x1b[3~", {0, 83}},
      {"\x1b[Z", {0, 15}},
      {"\x1b[1;5F", {0, 117}},
      {"\x1b[8^", {0, 117}},
      {"\x1b[1;5D", {0, 115}},
      {"\x1b[1;2A", {0, 72}},
      // Alt with letters and digits
      {"\x1bx", {0, 45}},
      {"\x1bI", {0, 23}},
      {"\x1bq", {0, 16}},
      {"\x1bO", {0, 24}},
      {"\x1b"
       "1",
       {0, 120}},
      {"\x1b"
       "0",
       {0, 129}},
      // keypad in application mode
      {"\x1bOM", {13}},
      {"\x1bOp", {'0'}},
      {"\x1bOy", {'9'}},
      {"\x1bOk", {'+'}},
      // Esc before something that is no key, unknown and broken sequences
      {"\x1b[", {27, '['}},
      {"\x1b,", {27, ','}},
      {"\x1b[200~", {}},
      {"\x1b[99x", {}},
      // several keys in one read
      {"ab\x1b[Ac\r", {'a', 'b', 0, 72, 'c', 13}},
      {"\x1bOP\x1bOQ", {0, 59, 0, 60}},
      // UTF-8: CP437 characters and others
      {"\xc3\xa9", {0x82}},
      {"\xe2\x95\x94", {0xC9}},
      {"\xe2\x82\xac", {}},
      {"\xc3", {}},
      {"\xff"
       "a",
       {'a'}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeKeys(c.Bytes), c.Expected) << "input " << Show(c.Bytes);
}

TEST(KeyDecode, UnfinishedSequenceWaitsForTheRest) {
  KeyDecoder d;
  Codes out;
  d.Feed("x\x1b", out);
  EXPECT_EQ(out, Codes{'x'});
  EXPECT_TRUE(d.Pending());
  d.Feed("[", out);
  EXPECT_TRUE(d.Pending());
  d.Feed("1;5", out);
  d.Feed("F", out);
  EXPECT_EQ(out, (Codes{'x', 0, 117}));
  EXPECT_FALSE(d.Pending());

  out.clear();
  d.Feed("\xe2\x96", out); // half a character
  EXPECT_TRUE(d.Pending());
  d.Feed("\x91", out);
  EXPECT_EQ(out, Codes{0xB0}); // light shade
}

TEST(KeyDecode, LoneEscIsEscWhenNothingFollows) {
  KeyDecoder d;
  Codes out;
  d.Feed("\x1b", out);
  EXPECT_TRUE(out.empty());
  d.Flush(out);
  EXPECT_EQ(out, Codes{27});
  EXPECT_FALSE(d.Pending());
  // Esc, then a letter after the wait: two keys, not Alt
  out.clear();
  d.Feed("x", out);
  EXPECT_EQ(out, Codes{'x'});
}

// Esc then a letter typed within the hold is Alt-letter; later it is Esc
// and the letter; Esc alone acts once the hold has run out.
TEST(KeyDecode, EscThenALetterAtTypingSpeed) {
  struct Timed {
    int64_t AtMs;
    std::string_view Bytes; // empty: only the time passes
  };
  struct Case {
    const char* Name;
    std::vector<Timed> Steps;
    Codes Expected;
  };
  const Case cases[] = {
      {"Esc i at 200 ms", {{0, "\x1b"}, {200, "i"}}, Codes{0, 23}},
      {"Esc i at 300 ms", {{0, "\x1b"}, {249, ""}, {250, ""}, {300, "i"}}, Codes{27, 'i'}},
      {"Esc alone", {{0, "\x1b"}, {249, ""}, {250, ""}}, Codes{27}},
      {"Esc Esc", {{0, "\x1b"}, {100, "\x1b"}, {349, ""}, {350, ""}}, Codes{27, 27}},
      {"a sequence in pieces", {{0, "\x1b["}, {10, "A"}}, Codes{0, 72}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    KeyDecoder d;
    d.SetHoldMs(250);
    Codes out;
    EXPECT_EQ(d.HoldLeftMs(0), -1);
    for (const Timed& t : c.Steps) {
      if (!t.Bytes.empty()) {
        d.FeedAt(t.Bytes, t.AtMs, out);
      } else if (!d.FlushIfDue(t.AtMs, out)) {
        EXPECT_GT(d.HoldLeftMs(t.AtMs), 0);
      }
    }
    EXPECT_EQ(out, c.Expected);
    EXPECT_FALSE(d.Pending());
  }
}

TEST(KeyDecode, TerminalDescriptionSequencesComeFirst) {
  KeyDecoder d;
  d.AddSequence("\x1b[25~", TermKey::F1, ModAlt); // a terminal's own Alt-F1
  d.AddSequence("\x1bx", TermKey::Home, 0);
  d.AddSequence("x", TermKey::End, 0); // ignored: not a sequence
  Codes out;
  d.Feed("\x1b[25~\x1bx", out);
  d.Feed("x", out);
  EXPECT_EQ(out, (Codes{0, 104, 0, 71, 'x'}));
}

TEST(KeyDecode, EveryCapabilityMapsToAPcKey) {
  for (const auto& cap : TermKeyCaps())
    EXPECT_FALSE(PcCodes(cap.Key, cap.Mods).empty()) << cap.Name;
  EXPECT_EQ(PcCodes(TermKey::F10, ModAlt), (Codes{0, 113}));
  EXPECT_EQ(PcCodes(TermKey::End, ModCtrl), (Codes{0, 117}));
  EXPECT_EQ(PcCodes(TermKey::None, 0), Codes{});
}

} // namespace
