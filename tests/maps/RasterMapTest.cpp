/*
 * Drives the raster map decoder one byte at a time through FeedRasterByte and checks what it
 * leaves in the shared map graphics, in the decoder's state and on the recording link. Each record
 * opens with 0xF0 and a type byte. In these tests 0x02 ends the map, 0x03 is a header with a title
 * and a colour-table code, 0x04 is a picture row followed by run bytes, and 0x05 opens a 128-byte
 * palette block. The fixture opens a VGA map screen before each test, so the pixel and palette
 * checks all read one fresh surface.
 */
#include "maps/RasterMap.h"

#include <algorithm>

#include "MapFixture.h"
#include "maps/MapGraphics.h"

namespace {

class RasterTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    UseAdapter(AdapterKind::Vga);
    OpenMapGraphics();
  }
  // Only the last byte's result is kept, so true means the final byte fed ended the map.
  bool Feed(const Bytes& bytes) {
    bool ended = false;
    for (uint8_t b : bytes)
      ended = FeedRasterByte(state, b, link);
    return ended;
  }
  // The layout is 0xF0 0x03, then the title padded with blanks to 59 bytes, then blanks up to byte
  // 79, then the two code characters and a zero that ends the record: 82 bytes in all.
  static Bytes Header(const std::string& title, const std::string& code) {
    Bytes h = {0xF0, 0x03};
    std::string t = title;
    t.resize(59, ' ');
    h.insert(h.end(), t.begin(), t.end());
    h.resize(79, ' ');
    h.push_back(code[0]);
    h.push_back(code[1]);
    h.push_back(0);
    return h;
  }
  RasterMapState state;
  RecordingLink link;
};

TEST_F(RasterTest, EndRecordEndsAtItsSecondByte) {
  EXPECT_FALSE(Feed({0xF0}));
  EXPECT_TRUE(Feed({0x02}));
  EXPECT_EQ(link.Ended, 1);
  // Only as a record's first two bytes.
  RasterMapState other;
  // With 0x11 as the record's first byte, the 0xF0 and 0x02 after it are read as run bytes, so
  // nothing ends.
  for (uint8_t b : {0x11, 0xF0, 0x02})
    EXPECT_FALSE(FeedRasterByte(other, b, link));
}

TEST_F(RasterTest, RowTenCoversScreenLinesTwelveAndThirteen) {
  Feed({0xF0, 0x04, 0x0A, 0x3C, 0x00});
  EXPECT_EQ(LineText(11, 0, 9), "0000000000");
  EXPECT_EQ(LineText(12, 0, 9), "CCCCCCCC00");
  EXPECT_EQ(LineText(13, 0, 9), "CCCCCCCC00");
  EXPECT_EQ(LineText(14, 0, 9), "0000000000");
  EXPECT_EQ(state.PicColumn, 4);
  EXPECT_EQ(state.PicRow, 10);
}

TEST_F(RasterTest, RowsScaleByOnePointThreeFive) {
  struct Case {
    uint8_t Row;
    std::vector<int> Lines; // screen lines the row covers
  } cases[] = {{200, {269}}, {201, {270}}, {239, {321, 322}}, {10, {12, 13}}, {1, {0}}, {3, {3}}};
  for (const Case& c : cases) {
    // The screen is reopened for each case, so pixels from an earlier row cannot satisfy a later
    // check.
    OpenMapGraphics();
    Feed({0xF0, 0x04, c.Row, 0x01, 0x00});
    for (int y = 0; y < GraphHeight; ++y) {
      const bool want = std::find(c.Lines.begin(), c.Lines.end(), y) != c.Lines.end();
      EXPECT_EQ(GetPixel(0, y) == 1, want) << "row " << int(c.Row) << " line " << y;
    }
  }
}

TEST_F(RasterTest, ContinuationSkipsOneColumn) {
  // Row 20 (line 26 only: 27.0 has no half), columns 0..5 in colour 3, then
  // 0x11: column 6 left alone, columns 7 and 8 in colour 1.
  Feed({0xF0, 0x04, 20, 0x53, 0x00, 0x11, 0x00});
  EXPECT_EQ(LineText(26, 0, 16), "33333333333011110");
  EXPECT_EQ(LineText(27, 0, 16), "00000000000000000");
  EXPECT_EQ(state.PicColumn, 9);
}

TEST_F(RasterTest, RowZeroAndRunsPastTheEdgeAreCut) {
  Feed({0xF0, 0x04, 0x00, 0xF1, 0x00}); // row 0 falls on line -1
  EXPECT_EQ(CountColour(1), 0);
  Bytes wide = {0xF0, 0x04, 0x01};
  for (int i = 0; i < 30; ++i)
    wide.push_back(0xF2);
  wide.push_back(0);
  Feed(wide);
  EXPECT_EQ(LineText(0, 630, 639), "2222222222");
  EXPECT_EQ(CountColour(2), 640);
}

TEST_F(RasterTest, HeaderTrimsTheTitleAndDrawsTheBanner) {
  Feed(Header("SATELLITE", "00"));
  EXPECT_EQ(state.PictureTitle, "SATELLITE");
  EXPECT_EQ(state.TableCode, "00");
  // A header sends 0x13 then 0x11 on the link and pauses 500 ms.
  EXPECT_EQ(link.Sent, (Bytes{0x13, 0x11}));
  EXPECT_EQ(link.PausedMs, 500u);
  // Banner in colour 11 from line 324; the title line starts at (639 - 200) / 2.
  EXPECT_EQ(LineText(324, 0, 3), "BBBB");
  EXPECT_EQ(LineText(323, 0, 3), "0000");
  const int left = (639 - 25 * 8) / 2;
  bool inked = false;
  for (int y = 329; y < 337; ++y) {
    EXPECT_EQ(GetPixel(left - 1, y), 11);
    for (int x = left; x < left + 8; ++x)
      inked = inked || GetPixel(x, y) == 0;
  }
  EXPECT_TRUE(inked);
}

TEST_F(RasterTest, ColourTableFromFileOrBuiltIn) {
  struct Case {
    std::string Code;
    bool File;
    uint8_t Colour1;
  } cases[] = {{"05", true, 42},  {"05", false, 1}, {"09", false, 14},
               {"AB", false, 14}, {"03", false, 4}, {"\\.", false, 14}};
  for (const Case& c : cases) {
    ResetMapState();
    // The table file is removed on every pass, so a table loaded for the file case cannot leak
    // into the built-in cases that follow.
    std::filesystem::remove(Host("VIREV05.CTB"));
    if (c.File) {
      Bytes table(32, 0);
      table[2] = 42;
      Put("VIREV05.CTB", table);
    }
    RasterMapState s;
    for (uint8_t b : Header("X", c.Code))
      FeedRasterByte(s, b, link);
    // With the file, byte 2 of the table (42) becomes entry 1. Without it, code "05" gives 1, "03"
    // gives 4, and "09", "AB" and a non-digit code all give 14.
    EXPECT_EQ(MapPalette[1], c.Colour1) << c.Code << " file " << c.File;
    EXPECT_EQ(Graphics().Palette[1], c.Colour1) << c.Code;
  }
}

// Entries start at byte 94, two bytes each. The first byte holds red in its high nibble and the
// index in its low nibble; the second holds blue high and green low. So entry 10 is 0x2A 0x5C: red
// 2, green 12, blue 5.
Bytes PaletteBlock() {
  Bytes block(128, 0x77);
  for (int k = 0; k < 16; ++k) {
    block[94 + 2 * k] = static_cast<uint8_t>(k); // index k, red 0
    block[95 + 2 * k] = 0;
  }
  block[94 + 2 * 10] = 0x2A;
  block[95 + 2 * 10] = 0x5C;
  return block;
}

TEST_F(RasterTest, PaletteBlockSetsColourRegistersOnVga) {
  Feed({0xF0, 0x05, 0x00});
  EXPECT_TRUE(PaletteBlockActive);
  Feed(PaletteBlock());
  EXPECT_FALSE(PaletteBlockActive);
  EXPECT_EQ(MapRed[10], 2);
  EXPECT_EQ(MapGreen[10], 12);
  EXPECT_EQ(MapBlue[10], 5);
  EXPECT_EQ(Graphics().Palette[10], 10);
  // On VGA each level is multiplied by 4 for the colour register, so 2, 12 and 5 become 8, 48 and
  // 20.
  EXPECT_EQ(Graphics().ColourRegs[10][0], 8);
  EXPECT_EQ(Graphics().ColourRegs[10][1], 48);
  EXPECT_EQ(Graphics().ColourRegs[10][2], 20);
  // The shown colour widens six bits to eight: (48 << 2) | (48 >> 4) = 192 | 3 = 195.
  EXPECT_EQ(ShownColour(10).G, (48 << 2) | (48 >> 4));
  // The block's bytes begin the next record: 0x77 runs are continuations.
  EXPECT_EQ(state.ByteCount, 128);
}

TEST_F(RasterTest, PaletteBlockOnEgaKeepsOnlyTheLevels) {
  UseAdapter(AdapterKind::Ega);
  OpenMapGraphics();
  // The register is read before the block so the test can show that EGA leaves it as it was.
  const uint8_t before = Graphics().ColourRegs[10][1];
  Feed({0xF0, 0x05, 0x00});
  Feed(PaletteBlock());
  EXPECT_EQ(MapGreen[10], 12);
  // EGA keeps the decoded levels in MapGreen but leaves both the palette register and the colour
  // register unchanged.
  EXPECT_EQ(Graphics().Palette[10], DefaultPaletteRegs[10]);
  EXPECT_EQ(Graphics().ColourRegs[10][1], before);
}

TEST_F(RasterTest, ZeroBytesInsideThePaletteBlockBelongToIt) {
  Feed({0xF0, 0x05, 0x00});
  Feed(Bytes(127, 0));
  EXPECT_TRUE(PaletteBlockActive);
  EXPECT_EQ(PaletteBlockCount, 127);
  Feed({0});
  EXPECT_FALSE(PaletteBlockActive);
  // The block's bytes are the start of the next record: end it.
  Feed({0});
  // Two data bytes plus the 82 header bytes make 84, still short of the block's 128, so the whole
  // header is swallowed as palette data.
  Feed({0xF0, 0x05, 0x00, 1, 2});
  Feed(Header("T", "00"));
  // The header went into the block: nothing acted yet, the block goes on.
  EXPECT_TRUE(PaletteBlockActive);
}

TEST_F(RasterTest, LongRecordsStayInTheBuffer) {
  Bytes record = {0xF0, 0x04, 0x02};
  for (int i = 0; i < 400; ++i)
    record.push_back(0x01);
  record.push_back(0);
  Feed(record);
  // 403 bytes: the count is taken modulo 256, so 147 - 3 runs of 1 column.
  EXPECT_EQ(state.PicColumn, 144);
}

} // namespace
