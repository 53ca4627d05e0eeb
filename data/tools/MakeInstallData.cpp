// Writes the install set's binary data files into a folder: the colour
// tables VIREVnn.CTB, the adapter settings EGAVGA.BGI and the stroked font
// LITT.CHR.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Palette-register values (0..63) of colours 0..15 for each shipped table.
// Codes that also have a built-in table carry the same values.
struct ColourTable {
  const char* Code;
  uint8_t Values[16];
};
constexpr ColourTable Tables[] = {
    {"00", {43, 14, 0, 3, 4, 8, 10, 0, 56, 54, 14, 0, 12, 10, 8, 12}},
    {"01", {43, 14, 0, 62, 1, 4, 36, 9, 50, 54, 14, 0, 16, 7, 56, 24}},
    {"03", {1, 4, 39, 7, 18, 29, 9, 7, 9, 17, 12, 8, 15, 12, 19, 18}},
    {"05", {43, 1, 0, 63, 13, 33, 9, 31, 17, 3, 2, 38, 62, 54, 36, 44}},
    {"06", {1, 28, 0, 1, 4, 5, 16, 56, 56, 15, 7, 7, 63, 63, 60, 36}},
    // Ours: a cool-to-warm ramp for radar intensity levels on a dark ground.
    {"07", {0, 8, 1, 9, 3, 11, 2, 18, 58, 62, 54, 6, 36, 4, 60, 63}},
};

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> Text(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

// EGAVGA.BGI: the emulated adapter's graphics settings, DOS text lines.
std::vector<uint8_t> AdapterSettings() {
  return Text("VELTRAN GRAPHICS SETTINGS 1\r\n"
              "MODE=640x350x16\r\n"
              "PAGES=1\r\n"
              "PALETTE=0,1,2,3,4,5,20,7,56,57,58,59,60,61,62,63\r\n"
              "FONT=8x8\r\n"
              "STROKED=LITT.CHR\r\n\x1A");
}

// LITT.CHR: the small stroked font, the same bytes the program has built in
// (made by scripts/make-litt-chr.py).
constexpr uint8_t LittChr[] = {
#include "platform/LittChrData.inc"
};

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  bool ok = true;
  for (const auto& t : Tables) {
    std::vector<uint8_t> bytes;
    for (uint8_t v : t.Values) {
      bytes.push_back(v);
      bytes.push_back(0);
    }
    ok &= WriteFile(dir + "/VIREV" + t.Code + ".CTB", bytes);
  }
  ok &= WriteFile(dir + "/EGAVGA.BGI", AdapterSettings());
  ok &= WriteFile(dir + "/LITT.CHR", std::vector<uint8_t>(std::begin(LittChr), std::end(LittChr)));
  if (!ok) std::perror(dir.c_str());
  return ok ? 0 : 1;
}
