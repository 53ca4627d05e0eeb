// Any bytes after DC1 draw only inside the screen, in the 16 colours, and end
// the map only through an end record.
#include "fuzz/FuzzTarget.h"
#include "maps/MapGraphics.h"
#include "maps/MapState.h"
#include "maps/RasterMap.h"
#include "platform/Graphics.h"

namespace {
class QuietLink : public MapLink {
public:
  int Ended = 0;
  void RasterMapEnded(RasterMapState&) override { ++Ended; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshPcWithDrive();
  ResetMapState();
  // The first byte may bring a colour table along.
  if (size > 0 && (data[0] & 1)) PutDriveFile("VIREV05.CTB", std::string_view("\x2A\0\x3F", 3));
  OpenMapGraphics();
  RasterMapState state;
  QuietLink link;
  for (size_t i = 0; i < size; ++i) {
    if (FeedRasterByte(state, data[i], link)) break;
  }
  if (link.Ended > 1) FuzzFail("the end was acted on twice");
  if (link.Ended == 1 && !state.MapEnded) FuzzFail("ended without MapEnded");
  if (!AllFitBits(Graphics().Pixels, sizeof Graphics().Pixels, 4))
    FuzzFail("pixel outside the 16 colours");
  if (!AllFitBits(Graphics().Palette, sizeof Graphics().Palette, 6))
    FuzzFail("palette register above 63");
  CloseGraphics();
  return 0;
}
