// Any bytes after GS draw only inside the screen and keep the mode known.
#include "fuzz/FuzzTarget.h"
#include "maps/MapState.h"
#include "maps/VectorMap.h"
#include "platform/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshPcWithDrive();
  ResetMapState();
  VectorMapState state;
  StartVectorMap(state);
  ContinueWatch watch;
  // Every byte is checked right after it is fed, so a bad mode or coordinate is caught at the byte
  // that caused it.
  for (size_t i = 0; i < size; ++i) {
    watch.Take(data[i]);
    // A true result ends the map, and no later byte is fed.
    if (FeedVectorByte(state, data[i])) break;
    if (state.VectorMode > EscapePending) FuzzFail("unknown mode");
    // Each coordinate part holds five bits, so any value above 31 is out of range.
    if (state.LoX > 31 || state.HiX > 31 || state.LoY > 31 || state.HiY > 31)
      FuzzFail("coordinate part above five bits");
  }
  if (!AllFitBits(Graphics().Pixels, sizeof Graphics().Pixels, 4))
    FuzzFail("pixel outside the 16 colours");
  CloseGraphics();
  return 0;
}
