/*
 * Tests the code page 437 tables used for the text screen and the keyboard. Cp437Glyph gives the
 * picture each byte shows on screen. Cp437ToUnicode and UnicodeToCp437 map between bytes and
 * characters. DecodeKeys turns typed UTF-8 back into bytes. Utf8 links the two sides by encoding a
 * mapped character the way a terminal would send it.
 */
#include "platform/Cp437.h"
#include "platform/KeyDecode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Encodes one character through AppendUtf8, so a test can feed DecodeKeys the bytes a terminal
// would send for it.
std::string Utf8(char32_t c) {
  std::string s;
  AppendUtf8(s, c);
  return s;
}

TEST(Cp437, GlyphsAsThePcShowsThem) {
  struct Case {
    uint8_t Code;
    char32_t Glyph;
  };
  const Case cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x07, U'•'}, {0x08, U'◘'},
      {0x0A, U'◙'}, {0x0D, U'♪'}, {0x0F, U'☼'}, {0x10, U'►'}, {0x11, U'◄'}, {0x13, U'‼'},
      {0x14, U'¶'}, {0x15, U'§'}, {0x18, U'↑'}, {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'},
      {0x1C, U'∟'}, {0x1F, U'▼'}, {0x41, U'A'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9B, U'¢'},
      {0xB0, U'░'}, {0xB1, U'▒'}, {0xB2, U'▓'}, {0xB3, U'│'}, {0xBA, U'║'}, {0xBB, U'╗'},
      {0xBC, U'╝'}, {0xBF, U'┐'}, {0xC0, U'└'}, {0xC4, U'─'}, {0xC8, U'╚'}, {0xC9, U'╔'},
      {0xCD, U'═'}, {0xD9, U'┘'}, {0xDA, U'┌'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xE3, U'π'},
      {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U' '},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Cp437Glyph(c.Code), c.Glyph) << "code 0x" << std::hex << int(c.Code);
  // 0xFF draws as a blank like 0x20, but maps to the no-break space, so the two codes stay
  // distinct characters.
  EXPECT_EQ(Cp437ToUnicode(0xFF), U'\u00A0');
}

TEST(Cp437, EveryCodeHasItsOwnCharacter) {
  // Code 0 is left out; every other code must map to a character that maps back to that same code,
  // so no two codes share one.
  for (int c = 1; c < 256; ++c)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(c))), c) << c;
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  // A character outside the page gives -1; β is taken as 0xE1, the code whose glyph the table
  // above lists as ß.
  EXPECT_EQ(UnicodeToCp437(U'β'), 0xE1);
}

TEST(Cp437, TypedCharactersComeBackAsTheirCodes) {
  // Each code from 0x20 up, typed as its UTF-8 character, must decode to exactly that one byte.
  for (int c = 0x20; c < 256; ++c) {
    if (c == 0x7F) continue; // the Del byte is the Backspace key
    const std::string typed = Utf8(Cp437ToUnicode(static_cast<uint8_t>(c)));
    EXPECT_EQ(DecodeKeys(typed), std::vector<uint8_t>{static_cast<uint8_t>(c)}) << "code " << c;
  }
  EXPECT_EQ(DecodeKeys("\xE2\x8C\x82"), std::vector<uint8_t>{0x7F}); // ⌂ typed
}

} // namespace
