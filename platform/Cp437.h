#pragma once
// Code page 437 as the PC's character generator draws it, and back: the one
// place where the programs' bytes meet Unicode.
#include <cstdint>
#include <string>

// The character cell 0..255 shows; 0x00 and 0xFF show as a blank.
char32_t Cp437Glyph(uint8_t code);
// The Unicode character a code stands for (0xFF is the no-break space).
char32_t Cp437ToUnicode(uint8_t code);
// The code for a typed Unicode character, or -1 when the PC has none.
int UnicodeToCp437(char32_t ch);
// Appends a character (up to U+FFFF, all that code page 437 needs) as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
