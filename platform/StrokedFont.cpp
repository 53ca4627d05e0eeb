/*
 * Parses a stroked font image (a magic, then first code, glyph count, height and depth bytes, then
 * one 16-bit offset per glyph) and turns a character code into strokes and an advance width. The
 * built-in image is parsed once.
 */
#include "platform/StrokedFont.h"

#include <cstring>

namespace {

constexpr uint8_t BuiltInBytes[] = {
#include "platform/LittChrData.inc"
};
constexpr char Magic[8] = {'V', 'L', 'T', 'C', 'H', 'R', '2', 0x1A};
constexpr size_t HeaderSize = 12;

// Offsets are little-endian words after the 12-byte header, relative to GlyphBase: index 3 reads
// bytes 18 and 19.
size_t GlyphOffset(const StrokedFont& font, int index) {
  const size_t at = HeaderSize + 2 * static_cast<size_t>(index);
  return font.GlyphBase + (font.Bytes[at] | (font.Bytes[at + 1] << 8));
}

} // namespace

bool ParseStrokedFont(const uint8_t* data, size_t size, StrokedFont& font) {
  if (size < HeaderSize || std::memcmp(data, Magic, sizeof Magic) != 0) return false;
  StrokedFont f;
  f.First = data[8];
  f.Count = data[9];
  f.Height = data[10];
  f.Depth = data[11];
  f.GlyphBase = HeaderSize + 2 * static_cast<size_t>(f.Count);
  if (f.Count == 0 || f.Height == 0 || f.GlyphBase > size) return false;
  f.Bytes.assign(data, data + size);
  // Each glyph needs room for its two bearing bytes. A failure leaves font untouched, because f is
  // moved in only at the end.
  for (int i = 0; i < f.Count; ++i)
    if (GlyphOffset(f, i) + 2 > size) return false;
  font = std::move(f);
  return true;
}

const StrokedFont& BuiltInStrokedFont() {
  static const StrokedFont font = [] {
    StrokedFont f;
    ParseStrokedFont(BuiltInBytes, sizeof BuiltInBytes, f);
    return f;
  }();
  return font;
}

// A code outside the font advances half the height. Stroke x is shifted by the left bearing. The
// list ends at 0xFF or the data's end, and the width never goes below 0.
int StrokedGlyph(const StrokedFont& font, uint8_t code, std::vector<Stroke>* strokes) {
  if (strokes) strokes->clear();
  const int blank = font.Height / 2;
  if (font.Count == 0 || code < font.First || code - font.First >= font.Count) return blank;
  size_t at = GlyphOffset(font, code - font.First);
  const auto& b = font.Bytes;
  const int left = static_cast<int8_t>(b[at]);
  const int right = static_cast<int8_t>(b[at + 1]);
  at += 2;
  while (at + 2 < b.size() && b[at] != 0xFF) {
    if (strokes)
      strokes->push_back(
          {b[at] == 1, static_cast<int8_t>(b[at + 1]) - left, static_cast<int8_t>(b[at + 2])});
    at += 3;
  }
  return right > left ? right - left : 0;
}
