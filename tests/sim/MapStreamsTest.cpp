// The service's maps, drawn through the program's own decoders.
#include "sim/MapStreams.h"

#include <gtest/gtest.h>

#include "maps/MapGraphics.h"
#include "maps/MapLink.h"
#include "maps/MapState.h"
#include "maps/RasterMap.h"
#include "maps/VectorMap.h"
#include "platform/Graphics.h"
#include "platform/HostSettings.h"
#include "tests/support/Pc.h"

namespace {

// Counts the decoder's end-of-map callbacks, so the test can check that the end record fires
// exactly once.
class Ends : public MapLink {
public:
  int Count = 0;
  void RasterMapEnded(RasterMapState&) override { ++Count; }
};

// Counts how many of the 16 low-nibble colour values appear anywhere in the shared graphics
// pixels, giving a result from 0 to 16.
int Colours() {
  bool seen[16] = {};
  for (auto& row : Graphics().Pixels)
    for (uint8_t p : row)
      seen[p & 15] = true;
  int n = 0;
  for (bool s : seen)
    n += s;
  return n;
}

class SimMapsTest : public ::testing::Test {
protected:
  // The decoders draw into global state, so every piece of it is reset before each test.
  void SetUp() override {
    ResetPc();
    ResetHostSettings();
    ResetGraphics();
    ResetMapState();
  }
};

TEST_F(SimMapsTest, RasterMapsDrawAndEnd) {
  // Keys '1' and '2' are raster maps, each made as one part whose first byte is '\x11'. That lead
  // byte is skipped, and the decoder is fed from index 1.
  for (char key : {'1', '2'}) {
    const SimMapChoice* map = FindSimMap(key);
    ASSERT_NE(map, nullptr);
    const std::vector<std::string> parts = map->Make();
    ASSERT_EQ(parts.size(), 1u);
    ASSERT_EQ(parts[0][0], '\x11');
    // Reset again for each key, so the second map does not start from the first one's state.
    ResetMapState();
    OpenMapGraphics();
    RasterMapState state;
    Ends link;
    size_t i = 1;
    // The loop stops at the byte FeedRasterByte reports as the end. i must then be the last index,
    // so no bytes trail the end record.
    for (; i < parts[0].size(); ++i)
      if (FeedRasterByte(state, static_cast<uint8_t>(parts[0][i]), link)) break;
    EXPECT_EQ(i, parts[0].size() - 1) << key << ": the end record is the last";
    EXPECT_EQ(link.Count, 1);
    EXPECT_GE(Colours(), 6) << key;
    if (key == '1') {
      EXPECT_EQ(state.TableCode, "05");
    } else {
      EXPECT_NE(MapGreen[4], 0) << "the palette block arrived";
    }
  }
}

TEST_F(SimMapsTest, VectorMapsDrawAndEnd) {
  for (char key : {'3', '4'}) {
    // Keys '3' and '4' are vector maps made in several parts. The parts are joined and decoded as
    // one stream that starts with '\x1D'.
    const std::vector<std::string> parts = FindSimMap(key)->Make();
    std::string all;
    for (const auto& p : parts)
      all += p;
    ASSERT_EQ(all[0], '\x1D');
    VectorMapState state;
    StartVectorMap(state);
    ContinueWatch watch;
    int continues = 0;
    size_t i = 1;
    for (; i < all.size(); ++i) {
      // The watch must count exactly one continue point for each break between parts, which makes
      // parts.size() - 1 in all.
      continues += watch.Take(static_cast<uint8_t>(all[i]));
      if (FeedVectorByte(state, static_cast<uint8_t>(all[i]))) break;
    }
    EXPECT_EQ(i, all.size() - 1) << key;
    EXPECT_EQ(continues, static_cast<int>(parts.size()) - 1) << key;
    EXPECT_GE(Colours(), 4) << key;
  }
}

// The exact bytes of a point and a row record are pinned. An alternating 378-value row must still
// encode in at most 256 bytes. HeaderRecord must put "50" at offset 79 for the code "5", and an
// unknown key must give nullptr.
TEST(SimMapPieces, WireFormats) {
  EXPECT_EQ(simmap::Point(0, 0), std::string("\x20\x60\x20\x40"));
  EXPECT_EQ(simmap::Point(1023, 779), std::string("\x38\x6B\x3F\x5F"));
  const std::string row = simmap::RowRecords(10, {12, 12, 12, 12});
  EXPECT_EQ(row, std::string("\xF0\x04\x0A\x3C\x00", 5));
  std::vector<unsigned char> noisy(378);
  for (size_t i = 0; i < noisy.size(); ++i)
    noisy[i] = static_cast<unsigned char>(i % 2);
  EXPECT_LE(simmap::RowRecords(1, noisy).size(), 256u);
  EXPECT_EQ(simmap::HeaderRecord("T", "5").substr(79, 2), std::string("50"));
  EXPECT_EQ(FindSimMap('x'), nullptr);
}

} // namespace
