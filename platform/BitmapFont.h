#pragma once
// The 8x8 bitmap font of the graphics screen.
#include <cstdint>

// Eight rows, top first; bit 7 is the leftmost pixel of a row.
const uint8_t* BitmapGlyph(uint8_t code);
