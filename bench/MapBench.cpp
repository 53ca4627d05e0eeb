// Map decoding and the .PIC files. Goals: raster decode and draw at least
// 50 MB/s; saving and showing a full 640x350 screen at most 5 ms each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "maps/MapGraphics.h"
#include "maps/MapLink.h"
#include "maps/MapState.h"
#include "maps/PicFile.h"
#include "maps/RasterMap.h"
#include "platform/Dos.h"
#include "platform/Graphics.h"
#include "platform/HostSettings.h"
#include "platform/Idle.h"
#include "tests/support/Pc.h"
#include "tests/support/ScreenRead.h"

namespace {

// A busy raster map: 240 rows of short runs in changing colours, every record
// as full as a row allows.
std::vector<uint8_t> BusyRasterStream() {
  std::vector<uint8_t> s;
  uint32_t seed = 12345;
  for (int row = 1; row < 240; ++row) {
    // Each row record starts with the bytes 0xF0, 0x04 and the row number, and a zero byte ends
    // it.
    s.insert(s.end(), {0xF0, 0x04, static_cast<uint8_t>(row)});
    int columns = 0;
    // Runs are added until at least 378 columns are covered; since a run spans at most 4, a row
    // ends at 378 to 381 columns.
    while (columns < 378) {
      // The fixed seed makes the stream the same on every call, so runs are comparable.
      seed = seed * 1103515245u + 12345u;
      const int length = 1 + ((seed >> 16) & 3);
      // Length minus one goes in the high nibble and the colour (0..15) in the low one: length 3,
      // colour 9 gives 0x29.
      s.push_back(static_cast<uint8_t>(((length - 1) << 4) | ((seed >> 20) & 15)));
      columns += length;
    }
    s.push_back(0);
  }
  return s;
}

void BusyScreen() {
  uint32_t seed = 777;
  for (int y = 0; y < GraphHeight; ++y)
    for (int x = 0; x < GraphWidth;) {
      seed = seed * 1103515245u + 12345u;
      // Runs of 1 to 16 pixels in random colours give a screen of many short runs.
      const int run = 1 + ((seed >> 16) & 15);
      FillPixels(x, y, run, static_cast<uint8_t>((seed >> 24) & 15));
      x += run;
    }
}

std::string TempDrive() {
  std::string dir = (std::filesystem::temp_directory_path() / "veltran-mapbench-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place; on failure the empty string is returned and drive C is
  // left unmapped.
  if (!mkdtemp(dir.data())) return {};
  HostSettings().Drives['C'] = dir;
  HostSettings().CurrentDrive = 'C';
  HostSettings().CurrentDir = "\\";
  return dir;
}

void BM_RasterDecodeAndDraw(benchmark::State& state) {
  ResetPc();
  ResetMapState();
  OpenMapGraphics();
  const std::vector<uint8_t> stream = BusyRasterStream();
  MapLink link;
  for (auto _ : state) {
    // A fresh decoder state each pass makes every iteration decode the whole stream from its first
    // record.
    RasterMapState s;
    for (uint8_t b : stream)
      FeedRasterByte(s, b, link);
    // Reading a drawn pixel keeps the decode and draw from being optimised away.
    benchmark::DoNotOptimize(Graphics().Pixels[100][100]);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * stream.size());
}
BENCHMARK(BM_RasterDecodeAndDraw);

void BM_SaveScreenToFile(benchmark::State& state) {
  ResetPc();
  const std::string dir = TempDrive();
  OpenMapGraphics();
  BusyScreen();
  for (auto _ : state)
    SaveScreenToFile();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveScreenToFile)->Unit(benchmark::kMillisecond);

void BM_ShowStoredMap(benchmark::State& state) {
  ResetPc();
  const std::string dir = TempDrive();
  OpenMapGraphics();
  BusyScreen();
  // Saved once outside the timing, so each timed pass measures only the drawing.
  SaveScreenToFile();
  for (auto _ : state)
    DrawStoredMap("NEWFILE.FIL");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ShowStoredMap)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
