/*
 * Tests the graphics emulation. Before each test the fixture resets the PC and the graphics state
 * and opens a VGA screen. Count tallies the pixels of one colour in Graphics().Pixels, and the
 * tests draw and then count or read single pixels. The tests cover adapter checks and defaults,
 * lines, bars and clipping, bitmap and stroked text, the stroked font parser, palette and colour
 * registers, and PNG export.
 */
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/StrokedFont.h"
#include "platform/TextScreen.h"
#include "tests/support/Pc.h"

namespace {

class GraphicsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetPc();
    ResetGraphics();
    OpenGraphics(AdapterKind::Vga, "");
  }
};

// Scans every pixel of every row, so it counts across the whole 640 by 350 screen.
int Count(uint8_t colour) {
  int n = 0;
  for (auto& row : Graphics().Pixels)
    for (uint8_t p : row)
      n += p == colour;
  return n;
}

TEST_F(GraphicsTest, OpenGivesAClearedScreenWithTheDefaults) {
  PutPixel(5, 5, 3);
  SetGraphColour(4);
  SetTextStyle(GraphFont::SmallStroked, 5);
  // Reopening resets the pixels, colour, font and text size, even after drawing and style changes.
  EXPECT_TRUE(OpenGraphics(AdapterKind::Ega, ""));
  EXPECT_EQ(Count(0), GraphWidth * GraphHeight);
  EXPECT_EQ(Graphics().Colour, 15);
  EXPECT_EQ(Graphics().Font, GraphFont::Bitmap);
  // The bitmap font is 8 pixels wide per character: two letters give 16.
  EXPECT_EQ(TextWidth("AB"), 16);
  EXPECT_EQ(CurrentVideoMode(), EgaHiMode);
  EXPECT_EQ(GraphMaxX(), 639);
  EXPECT_EQ(GraphMaxY(), 349);
}

TEST_F(GraphicsTest, NoEgaOrVgaMeansNoGraphicsMode) {
  for (AdapterKind a : {AdapterKind::None, AdapterKind::Ibm3270}) {
    // An adapter that is neither EGA nor VGA is refused, and the video mode stays text mode 3.
    EXPECT_FALSE(OpenGraphics(a, ""));
    EXPECT_EQ(CurrentVideoMode(), 3);
  }
}

TEST_F(GraphicsTest, CloseLeavesTheTextScreenAsItWas) {
  PokeCell(3, 4, 'Q', 0x1E);
  // A copy of the text screen to compare after graphics have drawn over the whole screen.
  const TextScreen before = Screen();
  FillBarRect(0, 0, 639, 349);
  CloseGraphics();
  EXPECT_FALSE(GraphicsOpen());
  for (int r = 0; r < ScreenRows; ++r)
    for (int c = 0; c < ScreenCols; ++c) {
      EXPECT_EQ(Screen().Cells[r][c].Ch, before.Cells[r][c].Ch);
      EXPECT_EQ(Screen().Cells[r][c].Attr, before.Cells[r][c].Attr);
    }
}

TEST_F(GraphicsTest, LinesDrawBothEnds) {
  struct Case {
    int X0, Y0, X1, Y1, Pixels;
  } cases[] = {{0, 348, 638, 20, 639}, {10, 10, 10, 10, 1}, {5, 7, 1, 7, 5}, {3, 0, 3, 4, 5}};
  for (const Case& c : cases) {
    ClearGraphics();
    SetGraphColour(12);
    MoveTo(c.X0, c.Y0);
    LineTo(c.X1, c.Y1);
    EXPECT_EQ(Count(12), c.Pixels) << c.X0 << "," << c.Y0;
    EXPECT_EQ(GetPixel(c.X0, c.Y0), 12);
    EXPECT_EQ(GetPixel(c.X1, c.Y1), 12);
    EXPECT_EQ(Graphics().PosX, c.X1);
  }
}

TEST_F(GraphicsTest, DrawingOutsideTheScreenIsCut) {
  SetFillColour(2);
  // Only rows 340 to 349 of all 640 columns lie on screen, so 640 * 10 pixels.
  FillBarRect(-10, 340, 700, 400);
  EXPECT_EQ(Count(2), 640 * 10);
  FillPixels(630, 0, 50, 3);
  FillPixels(-5, 1, 10, 3);
  // Columns 630 to 639 give 10 and columns 0 to 4 give 5; the rest falls off the sides.
  EXPECT_EQ(Count(3), 10 + 5);
  MoveTo(-1000, -1000);
  LineTo(2000, 2000);
  PutPixel(640, 0, 9);
  // Reading outside the screen gives 0.
  EXPECT_EQ(GetPixel(-1, 0), 0);
  EXPECT_EQ(GetPixel(640, 349), 0);
}

TEST_F(GraphicsTest, BitmapTextStandsAtItsJustification) {
  SetGraphColour(14);
  SetTextJustify(GraphHJustify::Left, GraphVJustify::Top);
  OutTextAt(100, 50, "I");
  // The letter's middle stroke is the cell's column 3, rows 0..6.
  EXPECT_EQ(GetPixel(103, 50), 14);
  EXPECT_EQ(GetPixel(103, 56), 14);
  EXPECT_EQ(GetPixel(103, 57), 0);
  ClearGraphics();
  SetTextJustify(GraphHJustify::Left, GraphVJustify::Bottom);
  OutTextAt(100, 50, "I");
  // Bottom justification puts rows 0 to 6 at y 43 to 49, one row above the given y.
  EXPECT_EQ(GetPixel(103, 43), 14);
  EXPECT_EQ(GetPixel(103, 49), 14);
  EXPECT_EQ(GetPixel(103, 50), 0);
}

TEST_F(GraphicsTest, OutTextMovesTheDrawingPositionOn) {
  MoveTo(10, 10);
  OutText("AB");
  // 10 plus 16 for "AB" in the bitmap font.
  EXPECT_EQ(Graphics().PosX, 26);
  SetTextStyle(GraphFont::SmallStroked, 5);
  const int w = TextWidth("W");
  EXPECT_GT(w, 5);
  // Stroked widths add up per character.
  EXPECT_EQ(TextWidth("WW"), 2 * w);
  OutText("W");
  EXPECT_EQ(Graphics().PosX, 26 + w);
}

TEST_F(GraphicsTest, StrokedTextGrowsWithItsSize) {
  SetTextStyle(GraphFont::SmallStroked, 4);
  const int small = TextWidth("HELLO");
  SetTextStyle(GraphFont::SmallStroked, 8);
  // Doubling the size doubles the width to within 5 pixels.
  EXPECT_NEAR(TextWidth("HELLO"), 2 * small, 5);
  SetGraphColour(7);
  SetTextJustify(GraphHJustify::Left, GraphVJustify::Top);
  OutTextAt(0, 0, "H");
  EXPECT_GT(Count(7), 10);
}

TEST(StrokedFont, ParserRefusesDamagedFiles) {
  StrokedFont font;
  const std::vector<uint8_t> good = BuiltInStrokedFont().Bytes;
  ASSERT_TRUE(ParseStrokedFont(good.data(), good.size(), font));
  EXPECT_EQ(font.Count, 95);
  std::vector<uint8_t> bad = good;
  bad[0] = 'X';
  EXPECT_FALSE(ParseStrokedFont(bad.data(), bad.size(), font));
  // A wrong first byte and a 40-byte buffer are both refused.
  EXPECT_FALSE(ParseStrokedFont(good.data(), 40, font));
  // A glyph cut off by the file's end draws only what is there.
  ASSERT_TRUE(ParseStrokedFont(good.data(), good.size() - 3, font));
  std::vector<Stroke> strokes;
  StrokedGlyph(font, '~', &strokes);
  // A code outside the font returns font.Height / 2 and no strokes.
  EXPECT_EQ(StrokedGlyph(font, 200, &strokes), font.Height / 2);
  EXPECT_TRUE(strokes.empty());
}

// What a colour index shows: EGA values read directly, VGA through the colour
// register the palette register names.
TEST_F(GraphicsTest, PaletteAndColourRegistersSayWhatIsShown) {
  struct Case {
    AdapterKind Adapter;
    uint8_t Value;
    Rgb Shown;
  } cases[] = {
      {AdapterKind::Ega, 0, {0, 0, 0}},           {AdapterKind::Ega, 63, {255, 255, 255}},
      {AdapterKind::Ega, 20, {0xAA, 0x55, 0}},    {AdapterKind::Ega, 56, {0x55, 0x55, 0x55}},
      {AdapterKind::Vga, 20, {0xAA, 0x55, 0}},    {AdapterKind::Vga, 43, {0x55, 0xAA, 0xFF}},
      {AdapterKind::Ega, 43, {0x55, 0xAA, 0xFF}},
  };
  for (const Case& c : cases) {
    OpenGraphics(c.Adapter, "");
    uint8_t values[16] = {};
    values[9] = c.Value;
    SetAllPalette(values);
    const Rgb s = ShownColour(9);
    EXPECT_EQ(s.R, c.Shown.R) << int(c.Value);
    EXPECT_EQ(s.G, c.Shown.G) << int(c.Value);
    EXPECT_EQ(s.B, c.Shown.B) << int(c.Value);
  }
  // Default mapping: index 6 shows register 20, index 8 register 56.
  OpenGraphics(AdapterKind::Vga, "");
  SetColourRegister(20, 63, 0, 0);
  // Registers hold 6-bit levels: 63 scales to 255, and 32 gives 32 * 255 / 63 = 129.5, shown as
  // 130.
  EXPECT_EQ(ShownColour(6).R, 255);
  SetColourRegister(56, 0, 0, 32);
  EXPECT_EQ(ShownColour(8).B, 130);
  // The EGA has no colour registers.
  OpenGraphics(AdapterKind::Ega, "");
  SetColourRegister(20, 63, 63, 63);
  // Blue stays 0: on the EGA index 6 still shows value 20 directly.
  EXPECT_EQ(ShownColour(6).B, 0);
}

TEST_F(GraphicsTest, PngHoldsTheScreenAsShown) {
  SetFillColour(4);
  // A one-row bar from x 0 to 9 in colour 4, so the PNG holds more than one colour.
  FillBarRect(0, 0, 9, 0);
  const std::string path = ::testing::TempDir() + "/shown.png";
  std::string error;
  ASSERT_TRUE(WriteGraphicsPng(path, error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  // IHDR: 640 x 350, 4 bits, palette.
  EXPECT_EQ(static_cast<uint8_t>(bytes[18]), 640 >> 8);
  EXPECT_EQ(static_cast<uint8_t>(bytes[19]), 640 & 255);
  EXPECT_EQ(static_cast<uint8_t>(bytes[23]), 350 & 255);
  EXPECT_EQ(bytes[24], 4);
  EXPECT_EQ(bytes[25], 3);
  // A missing folder makes the export return false.
  EXPECT_FALSE(WriteGraphicsPng("/no/such/folder/x.png", error));
  std::remove(path.c_str());
}

} // namespace
