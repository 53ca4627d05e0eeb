#pragma once
// The small stroked font of the map screens, in our LITT.CHR format (see
// scripts/make-litt-chr.py for the layout).
#include <cstddef>
#include <cstdint>
#include <vector>

struct StrokedFont {
  std::vector<uint8_t> Bytes; // the whole file
  uint8_t First = 32, Count = 0;
  uint8_t Height = 21, Depth = 7; // font units above and below the baseline
  size_t GlyphBase = 0;           // where the glyph data starts
};

// Checks the header and the offset table; false leaves font unchanged.
bool ParseStrokedFont(const uint8_t* data, size_t size, StrokedFont& font);
// The font built into the program (also what the install set's LITT.CHR holds).
const StrokedFont& BuiltInStrokedFont();

// One stroke of a glyph: a pen move or a line to (x, y), font units, x from
// the glyph's left edge, y upwards from the baseline.
struct Stroke {
  bool Draw;
  int X, Y;
};
// The glyph's strokes and its advance width (font units). A character the
// font lacks has no strokes and the width of a blank; a glyph running past
// the end of the file stops there.
int StrokedGlyph(const StrokedFont& font, uint8_t code, std::vector<Stroke>* strokes);
