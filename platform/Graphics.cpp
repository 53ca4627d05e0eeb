/*
 * Keeps one 640x350 screen of 4-bit colour indices, together with its palette, colour registers,
 * drawing position and text style, in a single global record. The drawing routines write indices
 * through Plot or memset, clip at the screen edges and set Dirty so the front-end knows to show
 * the screen again. Text is drawn in one of two ways: as 8x8 bitmap glyphs enlarged by FontSize,
 * or as stroked glyphs scaled by FontSize/14. The stroked glyphs come from LITT.CHR, which is read
 * at open, or from the built-in font. ShownColour turns an index into RGB through the palette,
 * using the colour registers on VGA or the palette value itself on EGA, so the palette and
 * registers must be set by OpenGraphics or ResetGraphics first.
 */
#include "platform/Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/BitmapFont.h"
#include "platform/Dos.h"
#include "platform/StrokedFont.h"
#include "platform/TextScreen.h"

const uint8_t DefaultPaletteRegs[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

namespace {

// The single screen every function here reads and writes; Graphics() hands out a reference to it,
// so callers and the PNG writer see the same pixels.
GraphicsScreen TheGraphics;
// LoadedFont counts only while FontLoaded is true; otherwise Stroked() falls back to the built-in
// font, so a missing or unparsable LITT.CHR still leaves text drawable.
StrokedFont LoadedFont;
bool FontLoaded = false;

// Two bits per primary in a 6-bit EGA value: bit 0/1/2 the strong blue,
// green, red, bit 3/4/5 the weak ones; levels 0..3.
int EgaLevel(uint8_t v, int strongBit) {
  // Example: v = 5 has bits 0 and 2 set, so red (strongBit 2) is 1*2 + 0 = 2, green is 0 and blue
  // is 2.
  return ((v >> strongBit) & 1) * 2 + ((v >> (strongBit + 3)) & 1);
}

// Colour registers 0..63 after a VGA mode set show the EGA's 64 colours.
void LoadDefaultColourRegs(GraphicsScreen& g) {
  std::memset(g.ColourRegs, 0, sizeof g.ColourRegs);
  for (int v = 0; v < 64; ++v) {
    // Levels 0..3 times 21 give the 6-bit values 0, 21, 42 and 63; registers 64..255 stay zero
    // from the memset.
    g.ColourRegs[v][0] = static_cast<uint8_t>(EgaLevel(v, 2) * 21);
    g.ColourRegs[v][1] = static_cast<uint8_t>(EgaLevel(v, 1) * 21);
    g.ColourRegs[v][2] = static_cast<uint8_t>(EgaLevel(v, 0) * 21);
  }
}

bool OnScreen(int x, int y) {
  return x >= 0 && x < GraphWidth && y >= 0 && y < GraphHeight;
}

void Plot(int x, int y, uint8_t colour) {
  // Masking to 4 bits keeps every stored pixel a valid index 0..15, whatever colour the caller
  // passes.
  if (OnScreen(x, y)) TheGraphics.Pixels[y][x] = colour & 15;
}

void DrawLine(int x0, int y0, int x1, int y1, uint8_t colour) {
  // Far outside the screen nothing can show; keep the walk short.
  constexpr int Far = 1 << 14;
  // Clamping bounds the walk at about 32768 steps per axis and keeps 2 * err well inside int
  // range; Plot clips whatever still lies off screen.
  x0 = std::clamp(x0, -Far, Far);
  y0 = std::clamp(y0, -Far, Far);
  x1 = std::clamp(x1, -Far, Far);
  y1 = std::clamp(y1, -Far, Far);
  // Integer Bresenham with both ends plotted: err tracks dx + dy with dy negative, and each step
  // moves x, y or both by one. Example: (0,0) to (3,1) gives dx 3 and dy -1, and plots (0,0),
  // (1,0), (2,1), (3,1).
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  TheGraphics.Dirty = true;
}

const StrokedFont& Stroked() {
  return FontLoaded ? LoadedFont : BuiltInStrokedFont();
}

// Stroked glyphs: size 4 gives capitals of 6 pixels.
double StrokeScale() {
  return TheGraphics.FontSize / 14.0;
}

int CharWidth(uint8_t c) {
  if (TheGraphics.Font == GraphFont::Bitmap) return 8 * TheGraphics.FontSize;
  // The return value is taken as the glyph's advance in font units; no stroke list is wanted here,
  // and the advance is scaled and rounded half up.
  const double w = StrokedGlyph(Stroked(), c, nullptr) * StrokeScale();
  return static_cast<int>(w + 0.5);
}

void LoadStrokedFontFile(std::string_view driverDir) {
  // Cleared first so that any failure below leaves the built-in stroked font in use.
  FontLoaded = false;
  std::string path(driverDir);
  // A backslash is added unless the folder already ends in one or is a bare drive: "C:\DRV" gives
  // "C:\DRV\LITT.CHR", "C:" gives "C:LITT.CHR", and an empty folder gives "LITT.CHR".
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  path += "LITT.CHR";
  DosFile f;
  if (f.Open(path, DosFile::Read) != 0) return;
  // At most 1 MiB is read; the vector is then cut to the bytes ReadBlock returned, so only data
  // actually read is parsed.
  std::vector<uint8_t> bytes(std::min<uint64_t>(f.Size(), 1 << 20));
  bytes.resize(f.ReadBlock(bytes.data(), bytes.size()));
  FontLoaded = ParseStrokedFont(bytes.data(), bytes.size(), LoadedFont);
}

void DrawBitmapChar(int left, int top, uint8_t c) {
  const uint8_t* rows = BitmapGlyph(c);
  const int size = TheGraphics.FontSize;
  // Bit 7 of each row byte is the leftmost column; each set bit becomes a FontSize by FontSize
  // square, which Plot clips.
  for (int r = 0; r < 8; ++r)
    for (int col = 0; col < 8; ++col)
      if (rows[r] & (0x80 >> col))
        for (int dy = 0; dy < size; ++dy)
          for (int dx = 0; dx < size; ++dx)
            Plot(left + col * size + dx, top + r * size + dy, TheGraphics.Colour);
}

void DrawStrokedChar(int left, int baseline, uint8_t c) {
  // Static so the stroke list's storage is reused from one character to the next.
  static std::vector<Stroke> strokes;
  StrokedGlyph(Stroked(), c, &strokes);
  const double s = StrokeScale();
  int px = left, py = baseline;
  for (const Stroke& st : strokes) {
    // Coordinates are scaled and rounded half away from zero. Y is subtracted because glyph Y
    // grows upward from the baseline while screen y grows downward.
    const int x = left + static_cast<int>(st.X * s + (st.X >= 0 ? 0.5 : -0.5));
    const int y = baseline - static_cast<int>(st.Y * s + (st.Y >= 0 ? 0.5 : -0.5));
    // Strokes with Draw false only move the pen, which starts at the glyph origin (left,
    // baseline).
    if (st.Draw) DrawLine(px, py, x, y, TheGraphics.Colour);
    px = x;
    py = y;
  }
}

} // namespace

GraphicsScreen& Graphics() {
  return TheGraphics;
}

// Resets all state even for an adapter without the mode, so drawing still works on an unseen
// screen; Open becomes true only for EGA and VGA. Marking the text screen dirty makes the
// front-end redraw whichever screen now shows.
bool OpenGraphics(AdapterKind adapter, std::string_view driverDir) {
  GraphicsScreen& g = TheGraphics;
  std::memset(g.Pixels, 0, sizeof g.Pixels);
  g.Adapter = adapter;
  std::memcpy(g.Palette, DefaultPaletteRegs, sizeof g.Palette);
  LoadDefaultColourRegs(g);
  g.Colour = 15;
  g.FillColour = 15;
  g.PosX = g.PosY = 0;
  g.Font = GraphFont::Bitmap;
  g.FontSize = 1;
  g.HJustify = GraphHJustify::Left;
  g.VJustify = GraphVJustify::Top;
  LoadStrokedFontFile(driverDir);
  g.Open = adapter == AdapterKind::Ega || adapter == AdapterKind::Vga;
  g.Dirty = true;
  Screen().Dirty = true;
  return g.Open;
}

void CloseGraphics() {
  TheGraphics.Open = false;
  TheGraphics.Dirty = true;
  Screen().Dirty = true;
}

bool GraphicsOpen() {
  return TheGraphics.Open;
}

uint8_t CurrentVideoMode() {
  return TheGraphics.Open ? EgaHiMode : CurrentTextMode();
}

void ClearGraphics() {
  // Also returns the drawing position to the top-left corner.
  std::memset(TheGraphics.Pixels, 0, sizeof TheGraphics.Pixels);
  TheGraphics.PosX = TheGraphics.PosY = 0;
  TheGraphics.Dirty = true;
}

void SetGraphColour(uint8_t colour) {
  TheGraphics.Colour = colour & 15;
}

void SetFillColour(uint8_t colour) {
  TheGraphics.FillColour = colour & 15;
}

void FillBarRect(int x1, int y1, int x2, int y2) {
  // Example: corners (700, -3) and (-5, 20) become x 0..639 and y 0..20 after the swaps and
  // clipping. A rectangle wholly off screen leaves x2 < x1 or y2 < y1 and draws nothing.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, GraphMaxX());
  y2 = std::min(y2, GraphMaxY());
  for (int y = y1; y <= y2; ++y)
    if (x2 >= x1) std::memset(&TheGraphics.Pixels[y][x1], TheGraphics.FillColour, x2 - x1 + 1);
  TheGraphics.Dirty = true;
}

void FillPixels(int x, int y, int count, uint8_t colour) {
  if (y < 0 || y >= GraphHeight || count <= 0 || x >= GraphWidth) return;
  // Comparing x with GraphWidth - count avoids computing x + count, which could overflow for a
  // large count. Example: x 630 with count 20 gives end 640 and 10 pixels; x -5 with count 10
  // gives end 5 and 5 pixels from 0.
  int end = x > GraphWidth - count ? GraphWidth : x + count;
  if (x < 0) x = 0;
  if (end > x) std::memset(&TheGraphics.Pixels[y][x], colour & 15, end - x);
  TheGraphics.Dirty = true;
}

void MoveTo(int x, int y) {
  TheGraphics.PosX = x;
  TheGraphics.PosY = y;
}

void LineTo(int x, int y) {
  DrawLine(TheGraphics.PosX, TheGraphics.PosY, x, y, TheGraphics.Colour);
  MoveTo(x, y);
}

void PutPixel(int x, int y, uint8_t colour) {
  Plot(x, y, colour);
  TheGraphics.Dirty = true;
}

uint8_t GetPixel(int x, int y) {
  return OnScreen(x, y) ? TheGraphics.Pixels[y][x] : 0;
}

void SetTextStyle(GraphFont font, int size) {
  TheGraphics.Font = font;
  // Sizes outside 1..10 are clamped, not rejected.
  TheGraphics.FontSize = std::clamp(size, 1, 10);
}

void SetTextJustify(GraphHJustify h, GraphVJustify v) {
  TheGraphics.HJustify = h;
  TheGraphics.VJustify = v;
}

int TextWidth(std::string_view text) {
  int w = 0;
  for (char c : text)
    w += CharWidth(static_cast<uint8_t>(c));
  return w;
}

int TextHeight() {
  if (TheGraphics.Font == GraphFont::Bitmap) return 8 * TheGraphics.FontSize;
  const StrokedFont& f = Stroked();
  // Height above the baseline plus Depth below it, scaled and rounded half up.
  return static_cast<int>((f.Height + f.Depth) * StrokeScale() + 0.5);
}

void OutTextAt(int x, int y, std::string_view text) {
  GraphicsScreen& g = TheGraphics;
  const int w = TextWidth(text);
  int left = x;
  // Integer halving: for an even width the extra pixel lies left of x, so width 4 at x 100 covers
  // 98..101.
  if (g.HJustify == GraphHJustify::Centre) left = x - w / 2;
  if (g.HJustify == GraphHJustify::Right) left = x - w;
  if (g.Font == GraphFont::Bitmap) {
    const int h = 8 * g.FontSize;
    int top = y;
    // Bottom puts the glyph's last row on y: size 2 gives h 16, so y 100 draws rows 85..100.
    // Centre puts y on row h/2.
    if (g.VJustify == GraphVJustify::Bottom) top = y - h + 1;
    if (g.VJustify == GraphVJustify::Centre) top = y - h / 2;
    for (char c : text) {
      DrawBitmapChar(left, top, static_cast<uint8_t>(c));
      left += CharWidth(static_cast<uint8_t>(c));
    }
  } else {
    const StrokedFont& f = Stroked();
    const double s = StrokeScale();
    // Top puts the top of the tallest glyph (Height above the baseline) at y, Bottom puts the
    // deepest descender at y, and Centre puts y midway between the two.
    int baseline = y + static_cast<int>(f.Height * s + 0.5);
    if (g.VJustify == GraphVJustify::Bottom) baseline = y - static_cast<int>(f.Depth * s + 0.5);
    if (g.VJustify == GraphVJustify::Centre)
      baseline = y + static_cast<int>((f.Height - f.Depth) * s / 2 + 0.5);
    for (char c : text) {
      DrawStrokedChar(left, baseline, static_cast<uint8_t>(c));
      left += CharWidth(static_cast<uint8_t>(c));
    }
  }
  g.Dirty = true;
}

void OutText(std::string_view text) {
  OutTextAt(TheGraphics.PosX, TheGraphics.PosY, text);
  if (TheGraphics.HJustify == GraphHJustify::Left) TheGraphics.PosX += TextWidth(text);
}

void SetAllPalette(const uint8_t values[16]) {
  for (int k = 0; k < 16; ++k)
    TheGraphics.Palette[k] = values[k] & 63;
  TheGraphics.Dirty = true;
}

void SetColourRegister(int reg, uint8_t red, uint8_t green, uint8_t blue) {
  // Registers outside 0..255 are ignored; levels are masked to 6 bits and widened to 8 in
  // ShownColour.
  if (reg < 0 || reg > 255) return;
  TheGraphics.ColourRegs[reg][0] = red & 63;
  TheGraphics.ColourRegs[reg][1] = green & 63;
  TheGraphics.ColourRegs[reg][2] = blue & 63;
  TheGraphics.Dirty = true;
}

Rgb ShownColour(uint8_t index) {
  const GraphicsScreen& g = TheGraphics;
  // The palette value is 0..63, so on VGA it picks one of the first 64 colour registers.
  const uint8_t v = g.Palette[index & 15];
  if (g.Adapter == AdapterKind::Vga) {
    // Widens a 6-bit level to 8 bits by copying its top bits into the low two: 63 gives 255, and
    // 21 gives 85.
    auto wide = [](uint8_t l) { return static_cast<uint8_t>((l << 2) | (l >> 4)); };
    return {wide(g.ColourRegs[v][0]), wide(g.ColourRegs[v][1]), wide(g.ColourRegs[v][2])};
  }
  // On EGA the palette value itself is the colour: each level 0..3 times 0x55 gives 0, 85, 170 or
  // 255.
  return {static_cast<uint8_t>(EgaLevel(v, 2) * 0x55), static_cast<uint8_t>(EgaLevel(v, 1) * 0x55),
          static_cast<uint8_t>(EgaLevel(v, 0) * 0x55)};
}

void ResetGraphics() {
  // Default construction clears pixels, registers and style. Palette and colour registers are then
  // set as a mode set would set them, and the built-in stroked font stays in use until the next
  // open.
  TheGraphics = GraphicsScreen{};
  std::memcpy(TheGraphics.Palette, DefaultPaletteRegs, sizeof TheGraphics.Palette);
  LoadDefaultColourRegs(TheGraphics);
  FontLoaded = false;
}
