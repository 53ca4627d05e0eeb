/*
 * Checks the .PIC format both ways. AppendPicRun codes a run of one colour. EncodeScreen writes a
 * header of palette bytes and colour levels, followed by runs, and SaveScreenToFile writes that to
 * NEWFILE.FIL. DrawStoredMap and ShowStoredMap read a file back onto the 640 by 350 screen. Each
 * test starts with VGA and the map graphics open.
 */
#include "maps/PicFile.h"

#include "MapFixture.h"
#include "maps/MapGraphics.h"
#include "platform/Keyboard.h"

namespace {

class PicTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    UseAdapter(AdapterKind::Vga);
    OpenMapGraphics();
  }
};

// Drops the header so that only the runs remain.
Bytes Runs(const Bytes& encoded) {
  return Bytes(encoded.begin() + PicHeaderSize, encoded.end());
}

TEST_F(PicTest, RunEncodings) {
  struct Case {
    uint8_t Colour;
    int Count;
    Bytes Out;
  } cases[] = {{3, 1, {0x31}},           {3, 7, {0x37}},         {3, 8, {0x38, 0x08}},
               {15, 2001, {0xFF, 0xD1}}, {0, 256, {0x09, 0x00}}, {5, 300, {0x59, 0x2C}}};
  // Per the cases, a count up to 7 fits in one byte with the colour, and from 8 on a second byte
  // follows.
  for (const Case& c : cases) {
    Bytes out;
    AppendPicRun(out, c.Colour, c.Count);
    EXPECT_EQ(out, c.Out) << int(c.Colour) << " x " << c.Count;
  }
}

TEST_F(PicTest, OneColourScreenIsRunsOf2001) {
  MapPalette[0] = 43;
  MapRed[15] = 9;
  const Bytes file = EncodeScreen(nullptr);
  EXPECT_EQ(file[0], 43);
  // The levels follow the 16 palette bytes, three per colour, so colour 15's red is at 16 + 15 x 3
  // = 61.
  EXPECT_EQ(file[16 + 45], 9);
  const Bytes runs = Runs(file);
  // 224,000 = 111 x 2001 + 1,889.
  ASSERT_EQ(runs.size(), 112u * 2);
  // Every run but the last is a full 2001-pixel run of the screen's one colour.
  for (size_t i = 0; i + 2 < runs.size(); i += 2) {
    EXPECT_EQ(runs[i], 0x0F);
    EXPECT_EQ(runs[i + 1], 0xD1);
  }
  EXPECT_EQ(runs[222], 0x0F); // 1,889 = 0x761
  EXPECT_EQ(runs[223], 0x61);
}

TEST_F(PicTest, LonePixelAndShortRuns) {
  PutPixel(0, 0, 3);
  // A lone pixel of colour 3 at x 0, then six blank pixels, then eight of colour 3 from x 7 to 14.
  SetFillColour(3);
  FillBarRect(7, 0, 14, 0);
  const Bytes runs = Runs(EncodeScreen(nullptr));
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs[0], 0x31);
  EXPECT_EQ(runs[1], 0x06); // six of colour 0 (x 1..6)
  EXPECT_EQ(runs[2], 0x38);
  EXPECT_EQ(runs[3], 0x08);
}

TEST_F(PicTest, SaveShowsProgressAndKeepsThePicture) {
  SetFillColour(6);
  FillBarRect(0, 0, 639, 349);
  SaveScreenToFile();
  EXPECT_TRUE(MapSavedFlag);
  // The last progress (line 340: 97.42%) stands on the screen's top left...
  EXPECT_EQ(GetPixel(60, 10), 0);
  EXPECT_EQ(GetPixel(61, 10), 6);
  // ...but the file holds the picture as it was.
  const Bytes file = Get("NEWFILE.FIL");
  // 224,000 pixels of colour 6 again make 112 runs, and the first run starts with 0x6F.
  ASSERT_EQ(file.size(), PicHeaderSize + 112 * 2);
  EXPECT_EQ(file[PicHeaderSize], 0x6F);
}

Bytes Header() {
  Bytes h(PicHeaderSize, 0);
  for (int k = 0; k < 16; ++k)
    h[k] = static_cast<uint8_t>(k);
  return h;
}

TEST_F(PicTest, StoredRunsWrapFromLineToLine) {
  Bytes file = Header();
  AppendPicRun(file, 5, 2001);
  Put("A.PIC", file);
  ASSERT_TRUE(DrawStoredMap("A.PIC"));
  EXPECT_EQ(LineText(0, 0, 3), "5555");
  EXPECT_EQ(GetPixel(639, 2), 5);
  EXPECT_EQ(LineText(3, 79, 82), "5500");
  EXPECT_EQ(CountColour(5), 2001);
}

TEST_F(PicTest, TwoByteRunSplitAcrossABlock) {
  // With 1024-byte blocks, the 64 header bytes and 959 single-pixel runs fill the first block up
  // to its last byte, so the long run's first byte ends that block and its second byte opens the
  // next.
  StoredMapBlockBytes = 1024;
  Bytes file = Header();
  while (file.size() < 1023)
    AppendPicRun(file, 0, 1); // 959 single pixels of colour 0
  AppendPicRun(file, 7, 300); // its second byte opens the next block
  ASSERT_EQ(file.size(), 1025u);
  Put("B.PIC", file);
  ASSERT_TRUE(DrawStoredMap("B.PIC"));
  // The block size is global state and is set back, so that later reads use the normal size.
  StoredMapBlockBytes = 32768;
  EXPECT_EQ(CountColour(7), 300);
  EXPECT_EQ(GetPixel(959 - 640, 1), 7);
}

TEST_F(PicTest, SaveAndShowGiveTheSamePixels) {
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      PutPixel(x, y, static_cast<uint8_t>((x / 7 + y / 3 + (x * y) % 5) & 15));
  uint8_t before[GraphHeight][GraphWidth];
  std::memcpy(before, Graphics().Pixels, sizeof before);
  // Without the progress text drawn over the picture.
  const Bytes file = EncodeScreen(nullptr);
  Put("SAME.PIC", file);
  ASSERT_TRUE(DrawStoredMap("SAME.PIC"));
  for (int y = 0; y < GraphMaxY() - 12; ++y)
    ASSERT_EQ(std::memcmp(before[y], Graphics().Pixels[y], GraphWidth), 0) << "line " << y;
}

TEST_F(PicTest, VgaLevelsAndTheEgaPalette) {
  struct Case {
    AdapterKind Adapter;
    uint8_t Level; // red level of colour 6, others 0 unless noted
    bool AllZero;
    Rgb Colour6;
  } cases[] = {
      // VGA: colour 6 is shown by colour register 20.
      {AdapterKind::Vga, 15, false, {0xF3, 0, 0}},
      // 255, 255, 255 keeps the adapter's colour (register 20: brown).
      {AdapterKind::Vga, 255, false, {0xAA, 0x55, 0}},
      // No palette block was ever received: shown through the palette bytes.
      {AdapterKind::Vga, 0, true, {0x55, 0x55, 0xFF}},
      {AdapterKind::Ega, 15, false, {0x55, 0x55, 0xFF}},
  };
  // Each case rebuilds the header: palette byte 6 holds 57, and unless the case is all zero,
  // colour 6's red level is set and another colour's level is made non-zero.
  for (const Case& c : cases) {
    UseAdapter(c.Adapter);
    Bytes file = Header();
    file[6] = 57; // palette value of colour 6: light blue
    if (!c.AllZero) {
      file[16 + 18] = c.Level;
      if (c.Level == 255) file[16 + 19] = file[16 + 20] = 255;
      file[16 + 3] = 1; // some other colour has a level
    }
    AppendPicRun(file, 6, 10);
    Put("C.PIC", file);
    ASSERT_TRUE(DrawStoredMap("C.PIC"));
    const Rgb s = ShownColour(6);
    EXPECT_EQ(s.R, c.Colour6.R) << int(c.Level);
    EXPECT_EQ(s.G, c.Colour6.G) << int(c.Level);
    EXPECT_EQ(s.B, c.Colour6.B) << int(c.Level);
  }
}

TEST_F(PicTest, ViewerKeys) {
  Bytes file = Header();
  Put("K.PIC", file);
  struct Case {
    std::string Keys;
    StoredMapEnd End;
  } cases[] = {{"\x1b", StoredMapEnd::Quit},
               {" ", StoredMapEnd::Next},
               {std::string("\0\x48 ", 3), StoredMapEnd::Next},
               {std::string("\0\x1b\x1b", 3), StoredMapEnd::Quit},
               {"x\r ", StoredMapEnd::Next}};
  // An extended key such as Up does not end the view, and the space after it does; x and Enter are
  // passed over the same way.
  for (const Case& c : cases) {
    ClearKeyboard();
    ScriptPcKeys(c.Keys);
    EXPECT_EQ(ShowStoredMap("K.PIC"), c.End);
    // Whatever the ending, the viewer closes graphics.
    EXPECT_FALSE(GraphicsOpen());
  }
}

TEST_F(PicTest, VanishedFileSaysSoAndGoesBack) {
  ScriptPcKeys(" ");
  EXPECT_EQ(ShowStoredMap("GONE.PIC"), StoredMapEnd::Missing);
  EXPECT_FALSE(GraphicsOpen());
}

TEST_F(PicTest, ShortAndOddFilesDrawWhatIsThere) {
  // Files shorter than the header, or filled with 0xFF, still draw and return true.
  for (const Bytes& b : {Bytes{1, 2, 3}, Bytes(64, 0), Bytes(70, 0xFF)}) {
    Bytes file = b;
    Put("S.PIC", file);
    EXPECT_TRUE(DrawStoredMap("S.PIC"));
  }
  Bytes tail = Header();
  tail.push_back(0x5F); // a two-byte run cut off by the end
  Put("T.PIC", tail);
  ASSERT_TRUE(DrawStoredMap("T.PIC"));
  // The cut-off run draws nothing.
  EXPECT_EQ(CountColour(5), 0);
}

} // namespace
