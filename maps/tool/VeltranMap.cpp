// veltran-map: draws map streams and stored maps as PNG files, outside the
// program, exactly as the map session and the stored-map viewer draw them.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "maps/MapGraphics.h"
#include "maps/MapPrompt.h"
#include "maps/MapState.h"
#include "maps/PicFile.h"
#include "maps/RasterMap.h"
#include "maps/VectorMap.h"
#include "platform/Graphics.h"
#include "platform/HostSettings.h"

namespace {

// Printed to stderr with exit code 2 when there are no arguments or they fit no command, and to
// stdout with exit code 0 for --help or -h.
constexpr const char* Usage =
    "usage: veltran-map render STREAM OUT.png [--pic OUT.PIC] [--adapter ega|vga]\n"
    "       veltran-map topng FILE.PIC OUT.png [--adapter ega|vga]\n"
    "       veltran-map info FILE.PIC\n"
    "\n"
    "render  decodes the bytes a terminal received with maps on (text before the\n"
    "        first DC1 or GS is skipped) and writes the graphics screen as the\n"
    "        pilot sees it when the map ends (a raster map at its end-of-map\n"
    "        prompt, a vector map just before the text screen comes back) or\n"
    "        when the stream runs out. Colour tables VIREVnn.CTB come from the\n"
    "        current folder, else the built-in ones. --pic also writes the .PIC\n"
    "        file that saving at that moment would write.\n"
    "topng   shows a stored map as the stored-map viewer does.\n"
    "info    prints a stored map's header and what its runs cover.\n"
    "\n"
    "PNGs are 640x350, indexed, one palette entry per colour index as shown.\n"
    "The adapter defaults to VELTRAN_ADAPTER (vga).\n";

// The map ends here: the prompt's bar with its text in black, as first shown.
class RenderLink : public MapLink {
public:
  // FeedRasterByte reaches this through the link when a raster map ends: the bottom bar is filled,
  // then the prompt is drawn over it, so the PNG matches the screen at that prompt.
  void RasterMapEnded(RasterMapState&) override {
    FillBar(GraphMaxY() - 12, 0, 11);
    DrawEndOfMapPrompt(true);
  }
};

// Reads the whole file. False only when it cannot be opened or a read error occurred; an empty
// file gives an empty vector and true.
bool ReadHostFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// Creates the file or empties it. Success is judged by the stream state after the flush, so a file
// that failed to open also gives false.
bool WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

// On failure the reason from WriteGraphicsPng goes to stderr, prefixed with the tool's name.
bool WritePng(const std::string& path) {
  std::string error;
  if (WriteGraphicsPng(path, error)) return true;
  std::fprintf(stderr, "veltran-map: %s\n", error.c_str());
  return false;
}

// Bytes before the first DC1 (0x11) or GS (0x1D) are skipped, and that byte is consumed: for
// "HI\x1D..." i stops at 2, GS selects vector decoding, and decoding starts at index 3. Decoding
// stops at the first byte whose feeder reports the map ended, or at the end of the stream.
int Render(const std::vector<uint8_t>& stream, const std::string& png, const std::string& pic) {
  size_t i = 0;
  while (i < stream.size() && stream[i] != 0x11 && stream[i] != 0x1D)
    ++i;
  if (i == stream.size()) {
    std::fprintf(stderr, "veltran-map: no map in the stream (no DC1 or GS)\n");
    return 1;
  }
  const bool vector = stream[i++] == 0x1D;
  RasterMapState raster;
  VectorMapState vectorState;
  RenderLink link;
  if (vector)
    StartVectorMap(vectorState);
  else
    OpenMapGraphics();
  for (; i < stream.size(); ++i) {
    const bool ended =
        vector ? FeedVectorByte(vectorState, stream[i]) : FeedRasterByte(raster, stream[i], link);
    if (ended) break;
  }
  // The .PIC is written before the PNG; if it cannot be written, 1 is returned and no PNG is
  // written.
  if (!pic.empty() && !WriteHostFile(pic, EncodeScreen(nullptr))) {
    std::fprintf(stderr, "veltran-map: %s: cannot write\n", pic.c_str());
    return 1;
  }
  return WritePng(png) ? 0 : 1;
}

// Graphics must already be open (main opens them first); the whole file is decoded in one call and
// then the viewer's prompt is drawn.
int ToPng(const std::vector<uint8_t>& file, const std::string& png) {
  StoredMapState state;
  FeedStoredMap(state, file.data(), file.size());
  DrawStoredMapPrompt();
  return WritePng(png) ? 0 : 1;
}

// Header layout as read here: bytes 0 to 15 are one palette byte per colour, then 16 red, green
// and blue triples from byte 16. Each run after the header is one byte, adding its low three bits
// (0 to 7), or, when bit 3 is set, two bytes: 0x0A then 0x20 give (2 << 8) | 0x20 = 544 pixels.
int Info(const std::vector<uint8_t>& file) {
  if (file.size() < PicHeaderSize) {
    std::printf("short file: %zu bytes, no whole header\n", file.size());
    return 1;
  }
  std::printf("palette:");
  for (int k = 0; k < 16; ++k)
    std::printf(" %u", file[k]);
  std::printf("\nlevels (red green blue per colour):\n");
  for (int k = 0; k < 16; ++k)
    std::printf("  %2d: %3u %3u %3u\n", k, file[16 + 3 * k], file[17 + 3 * k], file[18 + 3 * k]);
  long pixels = 0, runs = 0;
  bool cut = false;
  for (size_t i = PicHeaderSize; i < file.size(); ++runs) {
    const uint8_t first = file[i++];
    if (first & 8) {
      // A two-byte run whose second byte is missing is reported as cut off and, because the break
      // skips ++runs, is not counted.
      if (i == file.size()) {
        cut = true;
        break;
      }
      pixels += ((first & 7) << 8) | file[i++];
    } else {
      pixels += first & 7;
    }
  }
  // The covered count is printed as it is, even when it is more or less than 640x350.
  std::printf("runs: %ld covering %ld of %d pixels%s\n", runs, pixels, GraphWidth * GraphHeight,
              cut ? " (the last run is cut off)" : "");
  return 0;
}

} // namespace

// Settings are loaded before the options are parsed, so --adapter overrides the configured
// adapter.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::fputs(Usage, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  ResetHostSettings();
  std::string error;
  HostDefaults defaults;
  defaults.Drives['C'] = "."; // the colour tables of the current folder
  if (!LoadHostSettings(defaults, error)) {
    std::fprintf(stderr, "veltran-map: %s\n", error.c_str());
    return 2;
  }
  std::string pic;
  std::vector<std::string> plain;
  // Options may come anywhere after the command. A --pic or --adapter with no value after it
  // counts as a plain argument, which then fails the count check.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--pic" && i + 1 < args.size()) {
      pic = args[++i];
    } else if (args[i] == "--adapter" && i + 1 < args.size()) {
      const std::string a = args[++i];
      if (a != "ega" && a != "vga") {
        std::fprintf(stderr, "veltran-map: --adapter takes ega or vga\n");
        return 2;
      }
      HostSettings().Adapter = a == "ega" ? AdapterKind::Ega : AdapterKind::Vga;
    } else {
      plain.push_back(args[i]);
    }
  }
  ResetMapState();
  const std::string& cmd = args[0];
  // info takes one file, while render and topng take an input and an output; --pic is accepted
  // only with render.
  const size_t want = cmd == "info" ? 1 : 2;
  if ((cmd != "render" && cmd != "topng" && cmd != "info") || plain.size() != want ||
      (!pic.empty() && cmd != "render")) {
    std::fputs(Usage, stderr);
    return 2;
  }
  std::vector<uint8_t> input;
  if (!ReadHostFile(plain[0], input)) {
    std::fprintf(stderr, "veltran-map: %s: cannot read\n", plain[0].c_str());
    return 1;
  }
  if (cmd == "info") return Info(input);
  if (cmd == "render") return Render(input, plain[1], pic);
  // Only topng opens graphics here; render opens its screen through StartVectorMap or
  // OpenMapGraphics.
  OpenGraphics(HostSettings().Adapter, "");
  return ToPng(input, plain[1]);
}
