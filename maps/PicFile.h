#pragma once
// The .PIC file (and NEWFILE.FIL): a 64-byte header of palette values and
// red, green, blue levels, then run-length coded pixels of the whole screen.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

constexpr size_t PicHeaderSize = 64;
// The writer never makes a run longer than this.
constexpr int MaxPicRun = 2001;

// Appends one run in its one- or two-byte form.
void AppendPicRun(std::vector<uint8_t>& out, uint8_t colour, int count);
// The whole file for the screen as it is now: header from the map state, then
// runs. progress is called before each line y above 10 that is a multiple of
// 10 (it may draw on lines already taken).
std::vector<uint8_t> EncodeScreen(void (*progress)(int y));

// Writes the screen to NEWFILE.FIL with the progress shown, and sets
// MapSavedFlag.
void SaveScreenToFile();

// Draws a stored map fed in pieces: the header sets the colours as the adapter
// of the open screen takes them, the runs fill the screen from the top left.
struct StoredMapState {
  uint8_t Header[PicHeaderSize] = {};
  size_t HeaderBytes = 0;
  bool HalfRun = false; // the first byte of a two-byte run is held
  uint8_t First = 0;
  int X = 0, Y = 0;
};
void FeedStoredMap(StoredMapState& state, const uint8_t* data, size_t size);
// Sets the colours from a complete header (also called by FeedStoredMap).
void ApplyPicHeader(const uint8_t header[PicHeaderSize]);

// Block size of the stored-map reader: half of the free memory, at least 1024.
extern size_t StoredMapBlockBytes;

enum class StoredMapEnd { Next, Quit, Missing };
// Shows the named file until Space (Next) or Esc (Quit). A file that cannot
// be opened gives an error box and Missing.
StoredMapEnd ShowStoredMap(std::string_view fileName);
// Steps up to the wait: the screen opened, the map and its prompt bar drawn.
// False when the file cannot be opened (graphics is then closed).
bool DrawStoredMap(std::string_view fileName);
void DrawStoredMapPrompt();
