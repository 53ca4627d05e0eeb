// A stored map of any bytes draws the same picture however the reads split
// it, inside the screen; the first byte picks the adapter and the split.
#include <cstring>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "maps/MapState.h"
#include "maps/PicFile.h"
#include "platform/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshPcWithDrive();
  ResetMapState();
  const AdapterKind adapter = size > 0 && (data[0] & 1) ? AdapterKind::Ega : AdapterKind::Vga;
  const size_t split = size > 0 ? (data[0] * 131u) % (size + 1) : 0;

  OpenGraphics(adapter, "");
  StoredMapState whole;
  FeedStoredMap(whole, data, size);
  static std::vector<uint8_t> first(sizeof Graphics().Pixels);
  std::memcpy(first.data(), Graphics().Pixels, first.size());

  OpenGraphics(adapter, "");
  StoredMapState pieces;
  FeedStoredMap(pieces, data, split);
  FeedStoredMap(pieces, data + split, size - split);
  if (std::memcmp(first.data(), Graphics().Pixels, first.size()) != 0)
    FuzzFail("the picture depends on where the reads split the file");
  if (pieces.X != whole.X || pieces.Y != whole.Y) FuzzFail("the run position differs");
  if (!AllFitBits(first.data(), first.size(), 4)) FuzzFail("pixel outside the 16 colours");

  // The file read by the viewer itself, in small blocks.
  PutDriveFile("F.PIC", std::string_view(reinterpret_cast<const char*>(data), size));
  StoredMapBlockBytes = 1024;
  if (!DrawStoredMap("F.PIC")) FuzzFail("a file that is there could not be shown");
  StoredMapBlockBytes = 32768;
  CloseGraphics();
  return 0;
}
