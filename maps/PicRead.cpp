// Drawing a stored map again.
#include <algorithm>
#include <vector>

#include "maps/MapGraphics.h"
#include "maps/PicFile.h"
#include "platform/Adapter.h"
#include "platform/Dos.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "toolkit/Windows.h"

// A DOS program would take half its largest free block; a fixed 32 KiB keeps
// the reader's footprint small and its reads few.
size_t StoredMapBlockBytes = 32768;

namespace {
constexpr size_t MinBlockBytes = 1024;
WindowStack ViewerStack;
} // namespace

void ApplyPicHeader(const uint8_t header[PicHeaderSize]) {
  const uint8_t* palette = header;
  const uint8_t* levels = header + 16;
  const AdapterKind adapter = Graphics().Adapter;
  if (adapter == AdapterKind::Ega) SetAllPalette(palette);
  if (adapter != AdapterKind::Vga) return;
  // A map saved before any palette block carries no levels at all: it is
  // shown through its palette values, as the EGA shows it, not all black.
  if (std::all_of(levels, levels + 48, [](uint8_t l) { return l == 0; })) {
    SetAllPalette(palette);
    return;
  }
  for (int k = 0; k < 16; ++k) {
    const uint8_t* rgb = levels + 3 * k;
    if (rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255) continue;
    SetColourRegister(DefaultPaletteRegs[k], static_cast<uint8_t>(rgb[0] * 4),
                      static_cast<uint8_t>(rgb[1] * 4), static_cast<uint8_t>(rgb[2] * 4));
  }
}

void FeedStoredMap(StoredMapState& s, const uint8_t* data, size_t size) {
  size_t i = 0;
  while (i < size && s.HeaderBytes < PicHeaderSize) {
    s.Header[s.HeaderBytes++] = data[i++];
    if (s.HeaderBytes == PicHeaderSize) ApplyPicHeader(s.Header);
  }
  while (i < size && s.Y < GraphHeight) {
    int length;
    uint8_t first;
    if (s.HalfRun) {
      first = s.First;
      length = ((first & 7) << 8) | data[i++];
      s.HalfRun = false;
    } else {
      first = data[i++];
      if (first & 8) {
        if (i == size) {
          s.HalfRun = true;
          s.First = first;
          break;
        }
        length = ((first & 7) << 8) | data[i++];
      } else {
        length = first & 7;
      }
    }
    const uint8_t colour = first >> 4;
    while (length > 0 && s.Y < GraphHeight) {
      const int part = std::min(length, GraphWidth - s.X);
      // Colour 0 is what the cleared screen already shows.
      if (colour != 0) FillSpan(s.X, s.Y, part - 1, colour);
      s.X += part;
      length -= part;
      if (s.X > GraphMaxX()) {
        ++s.Y;
        s.X = 0;
      }
    }
  }
}

void DrawStoredMapPrompt() {
  FillBar(GraphMaxY() - 12, 0, 11);
  CentreText(GraphMaxY() - 10, "Press {SPACE BAR} to continue, or {Esc} to Quit");
}

bool DrawStoredMap(std::string_view fileName) {
  OpenGraphics(DetectGraphicsAdapter(), "");
  DosFile f;
  if (f.Open(fileName, DosFile::Read) != 0) {
    CloseGraphics();
    return false;
  }
  std::vector<uint8_t> block(std::max(StoredMapBlockBytes, MinBlockBytes));
  StoredMapState state;
  for (;;) {
    const size_t got = f.ReadBlock(block.data(), block.size());
    if (got == 0) break;
    FeedStoredMap(state, block.data(), got);
  }
  f.Close();
  DrawStoredMapPrompt();
  return true;
}

StoredMapEnd ShowStoredMap(std::string_view fileName) {
  if (!DrawStoredMap(fileName)) {
    // The file went away after the listing: say so and let the pilot go on.
    ErrorBox("ERROR: File does not exist.", 1, 1000, ViewerStack);
    return StoredMapEnd::Missing;
  }
  StoredMapEnd end = StoredMapEnd::Next;
  for (;;) {
    const uint8_t key = ReadKey();
    if (key == 0) {
      ReadKey();
      continue;
    }
    if (key == Key::Esc) {
      end = StoredMapEnd::Quit;
      break;
    }
    if (key == Key::Space) break;
  }
  CloseGraphics();
  return end;
}
