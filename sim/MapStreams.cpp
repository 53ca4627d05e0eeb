/*
 * Builds the four weather maps of the simulated service from a hand-drawn outline and seeded value
 * noise, so every call yields the same bytes. Raster maps colour each pixel of rows 1 to 239 from
 * a point-in-polygon land test and noise thresholds, then encode each row as colour runs through
 * the simmap record builders. Vector maps chain four-byte grid points into GS polylines, with ESC
 * colour changes and text after US. SimMapChoices holds the menu table of key, title and maker,
 * and FindSimMap looks a key up in it ignoring case; a maker returns one string for each part the
 * service sends.
 */
#include "sim/MapStreams.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace {

constexpr char Dc1 = 0x11, Gs = 0x1D, Fs = 0x1C, Us = 0x1F, Esc = 0x1B, Stx = 0x02, Ff = 0x0C;

// Picture size of a raster map: it fills the 640-pixel width and the lines
// above the banner.
constexpr int PicColumns = 378, PicRows = 240;

// A rough outline of the lower 48 states, longitude and latitude, ours.
constexpr float Outline[][2] = {
    {-124.7f, 48.4f}, {-123.0f, 46.2f}, {-124.2f, 42.0f}, {-123.8f, 39.8f}, {-122.4f, 37.2f},
    {-120.6f, 34.6f}, {-117.2f, 32.6f}, {-114.7f, 32.7f}, {-111.0f, 31.3f}, {-108.2f, 31.3f},
    {-106.5f, 31.8f}, {-104.5f, 29.6f}, {-103.0f, 29.0f}, {-101.4f, 29.8f}, {-99.5f, 27.6f},
    {-97.4f, 25.9f},  {-97.3f, 27.8f},  {-94.0f, 29.6f},  {-90.1f, 29.1f},  {-89.4f, 30.3f},
    {-85.0f, 29.7f},  {-83.0f, 29.1f},  {-82.6f, 27.5f},  {-81.0f, 25.2f},  {-80.0f, 26.6f},
    {-81.4f, 30.7f},  {-79.2f, 33.2f},  {-75.5f, 35.2f},  {-76.0f, 37.0f},  {-74.0f, 40.5f},
    {-70.0f, 41.7f},  {-70.6f, 43.1f},  {-67.0f, 44.8f},  {-67.8f, 47.1f},  {-69.2f, 47.4f},
    {-71.5f, 45.0f},  {-75.0f, 45.0f},  {-79.0f, 43.3f},  {-82.7f, 41.7f},  {-83.5f, 46.0f},
    {-88.0f, 48.0f},  {-95.2f, 49.0f},  {-123.0f, 49.0f},
};
// The box that is mapped onto both the picture and the vector grid; every outline point lies
// inside it.
constexpr float West = -126, East = -65, South = 23, North = 51;

// Even-odd ray casting: an edge counts when it straddles the latitude and crosses east of the
// point, and an odd count means inside. The mixed strict and non-strict latitude test keeps a
// shared vertex from counting twice.
bool OverLand(float lon, float lat) {
  bool inside = false;
  const int n = sizeof Outline / sizeof Outline[0];
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const float xi = Outline[i][0], yi = Outline[i][1], xj = Outline[j][0], yj = Outline[j][1];
    if ((yi > lat) != (yj > lat) && lon < (xj - xi) * (lat - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// Smooth pseudo-random field 0..1 from a seed: value noise of a few octaves.
float Lattice(int x, int y, uint32_t seed) {
  // The same integer corner and seed always give the same value; the low 16 bits of the mixed hash
  // are scaled so the result lies in 0..1.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Four octaves, each at twice the frequency, half the weight and a new seed; dividing by the
// weight sum 1.875 keeps the result in 0..1. Inside a cell the corners are blended with the
// smoothstep 3f²-2f³: fx = 0.5 gives sx = 0.5, and fx = 0.25 gives 0.15625.
float Noise(float x, float y, uint32_t seed) {
  float total = 0, weight = 1, sum = 0;
  for (int octave = 0; octave < 4; ++octave) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(x0, y0, seed), b = Lattice(x0 + 1, y0, seed);
    const float c = Lattice(x0, y0 + 1, seed), d = Lattice(x0 + 1, y0 + 1, seed);
    total += weight * ((a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy);
    sum += weight;
    weight /= 2;
    x *= 2;
    y *= 2;
    seed += 101;
  }
  return total / sum;
}

// Satellite-style infrared picture: sea 0, land 1..2, clouds 3..15 by height.
std::vector<std::string> SatelliteMap() {
  std::string bytes(1, Dc1);
  bytes += simmap::HeaderRecord("INFRARED SATELLITE  CONTINENTAL U.S.", "05");
  // Row 0 gets no record. Columns map linearly onto longitude, e.g. column 189 gives -126 + 61 *
  // 189 / 378 = -95.5 degrees.
  for (int row = 1; row < PicRows; ++row) {
    std::vector<unsigned char> colours(PicColumns);
    for (int col = 0; col < PicColumns; ++col) {
      const float lon = West + (East - West) * col / PicColumns;
      const float lat = North - (North - South) * row / PicRows;
      const bool land = OverLand(lon, lat);
      const float cloud = Noise(col / 40.0f, row / 30.0f, 7) * 1.35f - 0.45f;
      // Sea is 0; land gets one of two shades from a finer noise field.
      unsigned char c = land ? (Noise(col / 15.0f, row / 15.0f, 3) > 0.5f ? 2 : 1) : 0;
      // Cloud spans -0.45..0.9 and only covers the ground above 0.2: 0.5 gives 3 + int(6.6) = 9,
      // and the top value 0.9 gives 18, which is capped to 15.
      if (cloud > 0.2f)
        c = static_cast<unsigned char>(std::min(15, 3 + static_cast<int>((cloud - 0.2f) * 22)));
      colours[col] = c;
    }
    bytes += simmap::RowRecords(row, colours);
  }
  bytes += simmap::EndRecord();
  return {bytes};
}

// Radar summary with its own colours in a palette block: echoes in six
// levels over a grey land.
std::vector<std::string> RadarMap() {
  // Sixteen entries, one for each colour index of the picture; every component stays within 0..15
  // because PaletteBlock packs each one into four bits.
  const unsigned char levels[16][3] = {{0, 0, 3},  {5, 5, 5},   {0, 8, 0},   {0, 12, 0},
                                       {0, 15, 0}, {12, 15, 0}, {15, 15, 0}, {15, 10, 0},
                                       {15, 4, 0}, {15, 0, 0},  {12, 0, 8},  {15, 15, 15},
                                       {9, 9, 9},  {3, 3, 8},   {0, 6, 10},  {15, 0, 15}};
  std::string bytes(1, Dc1);
  bytes += simmap::HeaderRecord("RADAR SUMMARY  PRECIPITATION INTENSITY", "07");
  bytes += simmap::PaletteBlock(levels);
  // The block's bytes start a record of their own, ended here: it falls on
  // picture row 0, which is above the screen.
  bytes += '\0';
  for (int row = 1; row < PicRows; ++row) {
    std::vector<unsigned char> colours(PicColumns);
    for (int col = 0; col < PicColumns; ++col) {
      const float lon = West + (East - West) * col / PicColumns;
      const float lat = North - (North - South) * row / PicRows;
      unsigned char c = OverLand(lon, lat) ? 1 : 0;
      const float echo = Noise(col / 18.0f, row / 14.0f, 11);
      // Echoes fall only on land: 0.7 gives 2 + int(3.6) = 5, and the cap of 7 keeps the levels
      // within 2..9.
      if (c == 1 && echo > 0.55f)
        c = static_cast<unsigned char>(2 + std::min(7, static_cast<int>((echo - 0.55f) * 24)));
      // This test comes after the echo step, so grid lines cross only land that has no echo.
      if (c == 1 && (col % 47 == 0 || row % 40 == 0)) c = 12; // a coarse grid
      colours[col] = c;
    }
    bytes += simmap::RowRecords(row, colours);
  }
  bytes += simmap::EndRecord();
  return {bytes};
}

// Grid coordinates of a longitude and latitude on the vector maps.
std::string At(float lon, float lat) {
  // Scales the box onto the 1024 x 780 grid, with y growing northward; e.g. lon -95.5 gives x =
  // int(30.5 / 61 * 1023) = 511. Clamping puts any point past the box on its edge.
  const int x = static_cast<int>((lon - West) / (East - West) * 1023);
  const int y = static_cast<int>((lat - South) / (North - South) * 779);
  return simmap::Point(std::clamp(x, 0, 1023), std::clamp(y, 0, 779));
}

std::string Polyline(const std::vector<std::pair<float, float>>& points) {
  std::string s(1, Gs);
  for (const auto& [lon, lat] : points)
    s += At(lon, lat);
  return s;
}

std::string Colour(char code) {
  return std::string{Esc, code};
}

std::string Text(float lon, float lat, const std::string& text) {
  return std::string(1, Gs) + At(lon, lat) + Us + text;
}

std::string OutlineDrawing() {
  std::vector<std::pair<float, float>> pts;
  for (const auto& p : Outline)
    pts.emplace_back(p[0], p[1]);
  // The first vertex is appended again so that the drawn outline closes.
  pts.emplace_back(Outline[0][0], Outline[0][1]);
  return Colour(0x03) + Polyline(pts);
}

// Surface analysis: outline, isobars, fronts, pressure centres, station
// dots, and a pause for the caller before the legend.
std::vector<std::string> SurfaceAnalysis() {
  std::string first(1, Gs);
  first += Colour(Ff); // clear, alpha
  first += Colour(0x00) + Text(-124, 50.3f, "SURFACE ANALYSIS  12Z");
  first += OutlineDrawing();
  // Isobars round a low over the plains and a high off the east coast.
  first += Colour(0x00);
  for (int ring = 1; ring <= 4; ++ring) {
    std::vector<std::pair<float, float>> iso;
    // 37 points with t running from 0 to 2π, so each ring ends where it began; ring n has
    // semi-axes of 3.2n degrees of longitude and 2.1n of latitude around (-98, 41).
    for (int a = 0; a <= 36; ++a) {
      const float t = a * 3.14159265f / 18;
      iso.emplace_back(-98 + ring * 3.2f * std::cos(t), 41 + ring * 2.1f * std::sin(t));
    }
    first += Polyline(iso);
  }
  first += Colour(0x04) + Polyline({{-98, 41}, {-101, 37}, {-104, 33}, {-107, 30}}); // cold
  first += Colour(0x06) + Polyline({{-98, 41}, {-93, 41.5f}, {-88, 40}, {-84, 39}}); // warm
  first += Colour(0x02) + Text(-98.6f, 40.6f, "L") + Colour(0x04) + Text(-72, 36, "H");
  first += Colour(0x07) + Text(-99.5f, 39.2f, "996") + Text(-73.5f, 34.6f, "1030");
  // Station dots in point-plot mode.
  first += Colour(0x05) + std::string(1, Fs);
  for (float lon = -120; lon < -70; lon += 6.5f)
    for (float lat = 28; lat < 48; lat += 5)
      if (OverLand(lon, lat)) first += At(lon, lat) + At(lon, lat);
  // The first part ends at this prompt; the service sends the second part only after the caller's
  // CR.
  first += Colour(0x00) + Text(-124, 24.2f, "CONTINUE:");
  std::string second = Colour(':') + Colour(0x07);
  second += Text(-100, 24.2f, "FRONTS: BLUE COLD  RED WARM   ISOBARS EVERY 4 MB");
  second += std::string(1, Stx);
  return {first, second};
}

// Winds aloft: an arrow at each grid point, text in both fonts.
std::vector<std::string> WindsAloft() {
  std::string s(1, Gs);
  s += Colour(Ff) + Colour(0x00) + Colour('8') + Text(-124, 50.3f, "WINDS ALOFT  FL240");
  s += OutlineDrawing();
  s += Colour(0x05);
  for (float lon = -120; lon <= -72; lon += 6)
    for (float lat = 27; lat <= 47; lat += 5) {
      const float dir = 0.35f + 0.6f * std::sin(lon / 9.0f) + 0.3f * std::cos(lat / 4.0f);
      const float len = 1.5f + Noise(lon / 7, lat / 7, 5) * 2.5f;
      const float ex = lon + len * std::cos(dir), ey = lat + len * 0.7f * std::sin(dir);
      s += Polyline({{lon, lat},
                     {ex, ey},
                     {ex - 0.8f * std::cos(dir - 0.5f), ey - 0.56f * std::sin(dir - 0.5f)}});
    }
  s += Colour(':') + Colour(0x07) + Text(-124, 24.2f, "SPEEDS IN KNOTS");
  s += std::string(1, Stx);
  return {s};
}

} // namespace

namespace simmap {

// Fixed layout: the title cut or padded to 59 characters, then 18 spaces, then exactly two
// characters of table code padded with '0' ("5" becomes "50"), and a NUL that ends the record.
std::string HeaderRecord(const std::string& title, const std::string& tableCode) {
  std::string r = "\xF0\x03";
  std::string t = title.substr(0, 59);
  t.resize(59, ' ');
  r += t;
  r += std::string(18, ' ');
  r += (tableCode + "00").substr(0, 2);
  r += '\0';
  return r;
}

// Two bytes per colour, starting at offset 94 of a 128-byte block. The first byte packs the first
// component above the index k, and the second packs the third component above the second; e.g.
// {15, 4, 0} at k = 8 gives 0xF8 and 0x04.
std::string PaletteBlock(const unsigned char levels[16][3]) {
  std::string r = "\xF0\x05";
  r += '\0';
  std::string block(128, '\0');
  for (int k = 0; k < 16; ++k) {
    block[94 + 2 * k] = static_cast<char>((levels[k][0] << 4) | k);
    block[95 + 2 * k] = static_cast<char>((levels[k][2] << 4) | levels[k][1]);
  }
  return r + block;
}

std::string RowRecords(int row, const std::vector<unsigned char>& colours) {
  // Runs of up to 16 columns; a record holds at most 252 of them after its
  // three leading bytes, and a row that needs more gets its runs merged.
  std::vector<unsigned char> runs;
  size_t i = 0;
  while (i < colours.size()) {
    size_t j = i + 1;
    while (j < colours.size() && j - i < 16 && colours[j] == colours[i])
      ++j;
    // A run byte holds its length minus one in the high nibble and its colour in the low nibble:
    // 20 columns of colour 3 become 0xF3 (16 columns) and 0x33 (4 columns).
    runs.push_back(static_cast<unsigned char>(((j - i - 1) << 4) | (colours[i] & 15)));
    i = j;
  }
  while (runs.size() > 252) {
    std::vector<unsigned char> merged;
    for (size_t k = 0; k < runs.size(); ++k) {
      const int len = (runs[k] >> 4) + 1;
      // Neighbours merge when their lengths add up to 16 or less; the merged run keeps the first
      // run's colour, so a row that needs merging loses some colour detail.
      if (k + 1 < runs.size() && len + (runs[k + 1] >> 4) + 1 <= 16) {
        merged.push_back(
            static_cast<unsigned char>(((len + (runs[k + 1] >> 4)) << 4) | (runs[k] & 15)));
        ++k;
      } else {
        merged.push_back(runs[k]);
      }
    }
    // When no pair can merge any further, only the first 252 runs are kept, which ends the loop.
    if (merged.size() == runs.size()) merged.resize(252);
    runs = merged;
  }
  std::string r = "\xF0\x04";
  // Only the low eight bits of the row number are written; the rows used here stay below 240.
  r += static_cast<char>(row & 0xFF);
  for (unsigned char run : runs)
    r += static_cast<char>(run);
  r += '\0';
  return r;
}

std::string EndRecord() {
  return "\xF0\x02";
}

std::string Point(int x, int y) {
  // Splits each coordinate into its upper and lower five bits and tags each part with fixed high
  // bits, y before x; values up to 1023 fit.
  return std::string{static_cast<char>(0x20 | ((y >> 5) & 31)), static_cast<char>(0x60 | (y & 31)),
                     static_cast<char>(0x20 | ((x >> 5) & 31)), static_cast<char>(0x40 | (x & 31))};
}

} // namespace simmap

const std::vector<SimMapChoice>& SimMapChoices() {
  // Built once on first use; the order of this table is the order of the map menu.
  static const std::vector<SimMapChoice> choices = {
      {'1', "Infrared Satellite (raster)", SatelliteMap},
      {'2', "Radar Summary (raster)", RadarMap},
      {'3', "Surface Analysis (vector)", SurfaceAnalysis},
      {'4', "Winds Aloft FL240 (vector)", WindsAloft},
  };
  return choices;
}

// Compares both keys after toupper, so a lower-case key finds an upper-case entry.
const SimMapChoice* FindSimMap(char key) {
  for (const SimMapChoice& c : SimMapChoices())
    if (std::toupper(static_cast<unsigned char>(c.Key)) ==
        std::toupper(static_cast<unsigned char>(key)))
      return &c;
  return nullptr;
}
