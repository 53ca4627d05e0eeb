// Saving the map screen as NEWFILE.FIL.
#include <cstdio>

#include "maps/MapState.h"
#include "maps/PicFile.h"
#include "platform/Dos.h"
#include "platform/Frontend.h"
#include "platform/Graphics.h"

// Colour goes in the high nibble. A count up to 7 fills the low three bits of one byte. A longer
// count sets bit 3, with three high bits there and the low eight in a second byte: colour 5 count
// 3 gives 0x53, count 300 gives 0x59 then 0x2C.
void AppendPicRun(std::vector<uint8_t>& out, uint8_t colour, int count) {
  uint8_t first = static_cast<uint8_t>(colour << 4);
  if (count > 7) {
    out.push_back(static_cast<uint8_t>(first + 8 + ((count >> 8) & 7)));
    out.push_back(static_cast<uint8_t>(count & 0xFF));
  } else {
    out.push_back(static_cast<uint8_t>(first + count));
  }
}

std::vector<uint8_t> EncodeScreen(void (*progress)(int y)) {
  std::vector<uint8_t> out;
  out.reserve(PicHeaderSize + 4096);
  // Header: 16 palette values, then red, green and blue for each colour in turn (48 bytes), making
  // the 64 of PicHeaderSize.
  out.insert(out.end(), MapPalette, MapPalette + 16);
  for (int k = 0; k < 16; ++k) {
    out.push_back(MapRed[k]);
    out.push_back(MapGreen[k]);
    out.push_back(MapBlue[k]);
  }
  uint8_t current = GetPixel(0, 0);
  int count = 0;
  for (int y = 0; y <= GraphMaxY(); ++y) {
    if (progress && y > 10 && y % 10 == 0) progress(y);
    const uint8_t* row = Graphics().Pixels[y];
    for (int x = 0; x <= GraphMaxX(); ++x) {
      const uint8_t c = row[x];
      // Runs carry on across line ends and are cut at MaxPicRun pixels, which fits the 11-bit
      // count of the two-byte form.
      if (c == current && count <= MaxPicRun - 1) {
        ++count;
      } else {
        AppendPicRun(out, current, count);
        current = c;
        count = 1;
      }
    }
  }
  AppendPicRun(out, current, count);
  return out;
}

namespace {

void ShowProgress(int y) {
  SetFillColour(0);
  FillBarRect(1, 1, 60, 10);
  SetGraphColour(15);
  const long hundredths = static_cast<long>(static_cast<double>(y) / GraphMaxY() * 10000);
  char text[32];
  std::snprintf(text, sizeof text, "%6.2f%%", hundredths / 100.0);
  OutTextAt(1, 1, text);
  PresentScreenIfDue();
}

} // namespace

void SaveScreenToFile() {
  // Failures show later, when naming finds no file to rename.
  const std::vector<uint8_t> bytes = EncodeScreen(ShowProgress);
  DosFile f;
  if (f.Open("NEWFILE.FIL", DosFile::Write) == 0) {
    f.WriteBlock(bytes.data(), bytes.size());
    f.Close();
  }
  MapSavedFlag = true;
}
