/*
 * Draws the raster map stream as it arrives. Bytes gather in RecordBytes until a zero byte closes
 * the record, which is dispatched by its first two bytes. F0 04 starts a row (row number in byte
 * 3, run bytes after it), and a record not starting with F0 continues the row. F0 03 is the image
 * header and F0 05 opens a 128-byte palette block taken raw, zeros included. F0 02 ends the map.
 * Picture columns and rows are scaled to pixels by fixed factors.
 */
#include "maps/RasterMap.h"

#include <cmath>
#include <vector>

#include "maps/MapGraphics.h"
#include "maps/MapState.h"
#include "platform/Ascii.h"
#include "platform/Dos.h"
#include "platform/Graphics.h"
#include "toolkit/TextUtil.h"

namespace {

constexpr int PaletteBlockSize = 128;
// Block positions (from 1) of the first of the 16 two-byte entries.
constexpr int PaletteEntries = 95;
constexpr double ColumnScale = 1.69, RowScale = 1.35;

// Halves away from zero, as the drawing's round does.
long RoundHalfAway(double v) {
  return std::lround(v);
}

// The scaling of each run, worked out once for the columns a row can reach
// and for every row: the same real arithmetic, looked up.
constexpr int TabledColumns = 1024 + 16;
// Example: column 10 maps to round(16.9) = 17. Columns past the table are worked out directly.
long ScaledColumn(int column) {
  static const auto table = [] {
    std::vector<long> t(TabledColumns);
    for (int c = 0; c < TabledColumns; ++c)
      t[c] = RoundHalfAway(c * ColumnScale);
    return t;
  }();
  return column < TabledColumns ? table[column] : RoundHalfAway(column * ColumnScale);
}

// A picture row's screen line y (the run is drawn on y - 1) and whether the
// scaled row's fraction puts it on line y as well.
struct RowLines {
  int Y;
  bool Twice;
};
RowLines ScaleRow(int row) {
  const double scaled = row * RowScale;
  const int y = static_cast<int>(scaled);
  return {y, RoundHalfAway(scaled) != y};
}
RowLines ScaledRow(uint16_t row) {
  // A row number comes in one byte.
  static const auto table = [] {
    std::vector<RowLines> t(256);
    for (int r = 0; r < 256; ++r)
      t[r] = ScaleRow(r);
    return t;
  }();
  return row < 256 ? table[row] : ScaleRow(row);
}

void AppendByte(RasterMapState& s, uint8_t byte) {
  ++s.ByteCount;
  // The buffer holds 256 bytes; a longer record keeps its beginning.
  if (s.ByteCount >= 1 && s.ByteCount <= 256) s.RecordBytes[s.ByteCount] = byte;
}

void ApplyPaletteBlock(const RasterMapState& s) {
  const bool vga = GraphicsOpen() && GraphDriver == AdapterKind::Vga;
  // On VGA the palette becomes the identity first, so colour k uses colour register k and the
  // levels below take effect directly.
  if (vga) {
    uint8_t identity[16];
    for (int k = 0; k < 16; ++k)
      identity[k] = static_cast<uint8_t>(k);
    SetAllPalette(identity);
  }
  for (int e = 0; e < 16; ++e) {
    const uint8_t first = s.RecordBytes[PaletteEntries + 2 * e];
    const uint8_t second = s.RecordBytes[PaletteEntries + 2 * e + 1];
    // First byte: colour index low, red high. Second byte: green low, blue high. Levels 0..15 are
    // multiplied by 4, so 0x93 0x5A sets colour 3 to 36, 40, 20.
    const int index = first & 15;
    MapRed[index] = first >> 4;
    MapGreen[index] = second & 15;
    MapBlue[index] = second >> 4;
    if (vga) SetColourRegister(index, MapRed[index] * 4, MapGreen[index] * 4, MapBlue[index] * 4);
  }
}

bool IsNameChar(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '$' || c == '#' || c == '!' || c == '@' || c == '~';
}

// VIREVnn.CTB when the code makes a plain file name and the file is there.
bool ReadColourTableFile(const std::string& code) {
  for (char c : code)
    if (!IsNameChar(static_cast<uint8_t>(c))) return false;
  DosFile f;
  if (f.Open("VIREV" + code + ".CTB", DosFile::Read) != 0) return false;
  uint8_t table[32];
  const size_t got = f.ReadBlock(table, sizeof table);
  // A short file sets only the entries it reaches: 10 bytes set colours 0..4 and the rest keep
  // earlier values.
  for (size_t k = 0; k < 16 && 2 * k < got; ++k)
    MapPalette[k] = table[2 * k];
  return true;
}

// Example: "05" gives 5, while "12", "A1" and an empty code give 0, so table 0 is the fallback.
int TableNumber(const std::string& code) {
  int n = 0;
  bool digits = !code.empty();
  for (char c : code) {
    if (c < '0' || c > '9') digits = false;
    if (digits) n = n * 10 + (c - '0');
  }
  return digits && n <= 6 ? n : 0;
}

} // namespace

void DrawRun(RasterMapState& s, uint8_t run) {
  const int length = (run >> 4) + 1;
  const uint8_t colour = run & 15;
  // Example: run 0x35 at column 10 is 4 columns of colour 5, from x 17 to round(23.66) = 24, a
  // span of 7 pixels. The column moves to 14 even when nothing is drawn.
  const long x1 = ScaledColumn(s.PicColumn);
  const long x2 = ScaledColumn(s.PicColumn + length);
  const RowLines lines = ScaledRow(s.PicRow);
  if (x2 > x1 && x1 < GraphWidth) {
    FillSpan(static_cast<int>(x1), lines.Y - 1, static_cast<int>(x2 - x1), colour);
    if (lines.Twice) FillSpan(static_cast<int>(x1), lines.Y, static_cast<int>(x2 - x1), colour);
  }
  s.PicColumn = static_cast<uint16_t>(s.PicColumn + length);
}

void ReadImageHeader(RasterMapState& s, MapLink& link) {
  link.SendByte(Ascii::Xoff);
  link.Pause(500);
  // The title comes from bytes 3..61 less trailing spaces, and the table code from bytes 80 and
  // 81.
  std::string title(reinterpret_cast<const char*>(&s.RecordBytes[3]), 59);
  while (!title.empty() && title.back() == ' ')
    title.pop_back();
  s.PictureTitle = title;
  s.TableCode =
      std::string{static_cast<char>(s.RecordBytes[80]), static_cast<char>(s.RecordBytes[81])};
  if (!ReadColourTableFile(s.TableCode)) {
    const int table = TableNumber(s.TableCode);
    for (int k = 0; k < 16; ++k)
      MapPalette[k] = BuiltInColourTables[table][k];
  }
  SetAllPalette(MapPalette);
  FillBar(GraphMaxY() - 25, 0, 11);
  CentreText(GraphMaxY() - 20, "Graphic Image:  " + s.PictureTitle);
  CentreText(GraphMaxY() - 10, "Retrieving Map Data...");
  link.SendByte(Ascii::Xon);
}

bool FeedRasterByte(RasterMapState& s, uint8_t byte, MapLink& link) {
  if (PaletteBlockActive) {
    // Counting starts at the first byte after the F0 05 record, and the 128th byte is stored
    // before the block is applied.
    if (++PaletteBlockCount >= PaletteBlockSize) PaletteBlockActive = false;
    AppendByte(s, byte);
    if (!PaletteBlockActive) ApplyPaletteBlock(s);
  } else if (byte != 0) {
    AppendByte(s, byte);
    // An end record is recognised on its second byte, without waiting for its terminating zero.
    if (s.ByteCount == 2 && s.RecordBytes[1] == 0xF0 && s.RecordBytes[2] == 0x02) s.MapEnded = true;
  } else {
    const int count = s.ByteCount & 0xFF;
    const uint8_t* b = s.RecordBytes;
    if (b[1] == 0xF0 && b[2] == 0x04) {
      s.PicRow = b[3];
      s.PicColumn = 0;
      for (int i = 4; i <= count; ++i)
        DrawRun(s, b[i]);
    } else if (b[1] == 0xF0 && b[2] == 0x03) {
      ReadImageHeader(s, link);
      PaletteBlockActive = false;
      PaletteBlockCount = 0;
    } else if (b[1] == 0xF0 && b[2] == 0x05) {
      PaletteBlockCount = 0;
      PaletteBlockActive = true;
    } else if (b[1] != 0xF0) {
      // A continuation skips one picture column before its runs.
      ++s.PicColumn;
      for (int i = 1; i <= count; ++i)
        DrawRun(s, b[i]);
    }
    s.ByteCount = 0;
  }
  if (s.MapEnded) link.RasterMapEnded(s);
  return s.MapEnded;
}
