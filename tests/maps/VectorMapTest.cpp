/*
 * Feeds byte streams to the vector decoder through FeedVectorByte, then checks the pixels, the
 * current colour and the decoder's VectorMode. Control bytes switch the mode: 0x1D starts a vector
 * that moves and then draws, 0x1C point plotting, 0x1F alpha text, and 0x1B an escape. A position
 * is given as four address bytes: high Y, low Y, high X, low X. The fixture starts the decoder on
 * a VGA screen before each test.
 */
#include "maps/VectorMap.h"

#include "MapFixture.h"

namespace {

class VectorTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    UseAdapter(AdapterKind::Vga);
    StartVectorMap(state);
  }
  bool Feed(const Bytes& bytes) {
    bool ended = false;
    for (uint8_t b : bytes)
      ended = FeedVectorByte(state, b);
    return ended;
  }
  VectorMapState state;
};

TEST_F(VectorTest, FullGridLineSpansTheScreen) {
  EXPECT_FALSE(Feed({0x1D, 0x20, 0x60, 0x20, 0x40, 0x38, 0x6B, 0x3F, 0x5F}));
  EXPECT_EQ(GetPixel(0, 348), 15);
  EXPECT_EQ(GetPixel(638, 20), 15);
  EXPECT_EQ(CountColour(15), 639);
  EXPECT_EQ(LineText(19, 630, 639), "0000000000");
  EXPECT_EQ(state.VectorMode, VectorDraw);
}

TEST_F(VectorTest, EscapeColoursAndTheEndByte) {
  struct Case {
    uint8_t Escaped;
    uint8_t Colour;
  } cases[] = {{0x00, 15}, {0x01, 0}, {0x02, 12}, {0x03, 2},
               {0x04, 1},  {0x05, 3}, {0x06, 4},  {0x07, 14}};
  for (const Case& c : cases) {
    // Each escaped byte from 0 to 7 picks one colour and puts the decoder back in VectorMove.
    EXPECT_FALSE(Feed({0x1B, c.Escaped}));
    EXPECT_EQ(Graphics().Colour, c.Colour);
    EXPECT_EQ(state.VectorMode, VectorMove);
  }
  // Bit 7 is dropped: 0x82 is an STX.
  EXPECT_TRUE(Feed({0x82}));
}

TEST_F(VectorTest, ModesFollowTheControlBytes) {
  struct Case {
    Bytes In;
    uint16_t Mode;
  } cases[] = {
      {{0x1C}, PointMove},
      {{0x1F}, VectorAlpha},
      {{0x1F, 0x1D}, VectorMove},
      {{0x1F, 0x1B}, EscapePending},
      {{0x1F, 0x1B, 0x41}, VectorAlpha},
      {{0x1B, 0x0C}, VectorAlpha},
      {{0x1C, 0x20, 0x60, 0x20, 0x40}, PointPlot},
      {{0x07, 0x0A}, VectorMove},
  };
  for (const Case& c : cases) {
    // Every case starts from VectorMove, so only that case's bytes decide the mode it ends in.
    state.VectorMode = VectorMove;
    Feed(c.In);
    EXPECT_EQ(state.VectorMode, c.Mode)
        << c.In.size() << " bytes from 0x" << std::hex << int(c.In[0]);
  }
}

TEST_F(VectorTest, PointPlotSetsSinglePixels) {
  Feed({0x1C, 0x20, 0x60, 0x20, 0x40, 0x20, 0x60, 0x21, 0x40});
  EXPECT_EQ(GetPixel(0, 348), 0);
  EXPECT_EQ(GetPixel(static_cast<int>(32 * state.ScaleX), 348), 15);
  EXPECT_EQ(CountColour(15), 1);
}

TEST_F(VectorTest, ClearScreenEscapeLeavesTextMode) {
  Feed({0x1D, 0x20, 0x60, 0x20, 0x40, 0x38, 0x6B, 0x3F, 0x5F});
  Feed({0x1B, 0x0C});
  EXPECT_EQ(CountColour(0), GraphWidth * GraphHeight);
  EXPECT_EQ(state.VectorMode, VectorAlpha);
  // The drawing position went home with the clear: text needs a place first.
  Feed({0x1D, 0x30, 0x60, 0x22, 0x40, 0x1F, 'H', 'I'});
  EXPECT_GT(CountColour(15), 5);
}

TEST_F(VectorTest, AlphaTextAdvancesInEitherFont) {
  // The move comes before 0x1F so the text has a place to start from.
  Feed({0x1D, 0x30, 0x60, 0x22, 0x40, 0x1F}); // to (64, 512)
  const int x0 = Graphics().PosX;
  Feed({'A'});
  const int strokedWidth = Graphics().PosX - x0;
  EXPECT_GT(strokedWidth, 3);
  Feed({0x1B, '8', 'A'});
  // ESC '8' selects a font whose 'A' advances exactly 8 pixels, whatever the stroked 'A' took.
  EXPECT_EQ(Graphics().PosX - x0, strokedWidth + 8);
  Feed({0x1B, ':', 'A'});
  EXPECT_LT(Graphics().PosX - x0 - strokedWidth - 8, strokedWidth);
}

TEST(ContinueWatch, SpotsThePromptInTheLastNineBytes) {
  ContinueWatch w;
  int hits = 0;
  for (char c : std::string("PRESS ENTER TO CONTINUE: CONTINUE:"))
    hits += w.Take(static_cast<uint8_t>(c));
  EXPECT_EQ(hits, 2);
}

} // namespace
