// A real plotting program's output drawn through the vector decoder: the
// fixture data/sine.tek was made with
//   gnuplot -e "set terminal tek40xx; set output 'sine.tek'; set title 'SINE';
//               plot [0:6.28] sin(x) title 'sin(x)'"
#include <fstream>
#include <iterator>

#include "MapFixture.h"
#include "maps/VectorMap.h"

namespace {

TEST_F(MapTest, GnuplotTekStreamDrawsItsFrameAndCurve) {
  std::ifstream in(std::string(VELTRAN_SOURCE_DIR) + "/tests/maps/data/sine.tek", std::ios::binary);
  const Bytes stream((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(stream.size(), 500u);
  VectorMapState state;
  StartVectorMap(state);
  for (uint8_t b : stream)
    ASSERT_FALSE(FeedVectorByte(state, b));
  int minX = 640, maxX = -1, minY = 350, maxY = -1, lit = 0;
  for (int y = 0; y < GraphHeight; ++y)
    for (int x = 0; x < GraphWidth; ++x)
      if (GetPixel(x, y) != 0) {
        ++lit;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  // The frame fills the grid; the top 20 lines stay free.
  EXPECT_LT(minX, 40);
  EXPECT_GT(maxX, 600);
  EXPECT_GE(minY, 20);
  EXPECT_LT(minY, 40);
  EXPECT_GT(maxY, 320);
  EXPECT_GT(lit, 2000);
  // The stream ends with its title written in alpha mode.
  EXPECT_EQ(state.VectorMode, VectorAlpha);
}

} // namespace
