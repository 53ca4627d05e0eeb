#pragma once
// Code page 437 as the PC's character generator draws it, and back: the one
// place where the programs' bytes meet Unicode.
#include <cstdint>

// The character cell 0..255 shows; 0x00 and 0xFF show as a blank.
char32_t Cp437Glyph(uint8_t code);
// The Unicode character a code stands for (0xFF is the no-break space).
char32_t Cp437ToUnicode(uint8_t code);
// The code for a typed Unicode character, or -1 when the PC has none.
int UnicodeToCp437(char32_t ch);
