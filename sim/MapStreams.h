#pragma once
// The weather maps the simulated service sends when the caller asked for
// maps: raster pictures after DC1 and vector drawings after GS, made by our
// own code from our own data. The service lists SimMapChoices() under its
// map menu and sends a choice's parts; every part after the first goes out
// once the caller has answered the "CONTINUE:" that ends the part before.
#include <string>
#include <vector>

struct SimMapChoice {
  char Key;          // the menu key
  const char* Title; // the menu line's text
  std::vector<std::string> (*Make)();
};

const std::vector<SimMapChoice>& SimMapChoices();
// The choice for a key (either case), or nullptr.
const SimMapChoice* FindSimMap(char key);

// The pieces, for the map makers and their tests.
namespace simmap {
// Raster: a header record, a palette block, a row of runs (split into
// records of at most 255 bytes; the end record.
std::string HeaderRecord(const std::string& title, const std::string& tableCode);
std::string PaletteBlock(const unsigned char levels[16][3]);
std::string RowRecords(int row, const std::vector<unsigned char>& colours);
std::string EndRecord();
// Vector: one point of the 1024 x 780 grid in its four bytes.
std::string Point(int x, int y);
} // namespace simmap
