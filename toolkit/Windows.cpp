// Display set-up, the palette, direct cell access and the whole-screen save.
#include "toolkit/Windows.h"

#include <string>

#include "platform/Console.h"
#include "platform/Dos.h"
#include "platform/Speaker.h"
#include "platform/TextScreen.h"

// Identity mapping until SetPalette runs.
uint8_t Palette[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
uint16_t VideoSeg = 0xB800;
bool DirectVideo = true;

WindowSpec ErrorWindow, MessageWindow, ViewerWindow;

namespace {

// A single whole-screen snapshot: each SaveScreen overwrites the last, so saves do not nest.
struct WholeScreen {
  Cell Cells[ScreenRows][ScreenCols];
  uint8_t Attr = 0x07;
};
WholeScreen SavedScreen;

// Reads Palette, so it must run after SetPalette; InitScreen keeps that order.
void FillBuiltInWindows() {
  ErrorWindow = {.Left = 5,
                 .Top = 21,
                 .Width = 70,
                 .Height = 1,
                 .FrameBack = Palette[Red],
                 .Back = Palette[Red],
                 .Fore = Palette[White],
                 .FrameStyle = 3,
                 .Title = "* * * ERROR * * *"};
  MessageWindow = {.Left = 5,
                   .Top = 21,
                   .Width = 70,
                   .Height = 1,
                   .FrameBack = Palette[Magenta],
                   .Back = Palette[Blue],
                   .Fore = Palette[Yellow],
                   .Shadow = 1,
                   .FrameStyle = 2,
                   .Title = "* * P R O G R A M   M E S S A G E * *"};
  ViewerWindow = {
      .Left = 5,
      .Top = 3,
      .Width = 70,
      .Height = 16,
      .FrameBack = Palette[Magenta],
      .Back = Palette[Blue],
      .Fore = Palette[Yellow],
      .Shadow = 1,
      .FrameStyle = 3,
      .Title = "View Report File",
      .ExtraLines = 3,
      .Lines = {"<Home> <PgUp> <PgDn> <Esc> to Exit", "  Also use cursor keys to scroll. "}};
}

} // namespace

void InitScreen() {
  NoSound();
  DosTextReader config;
  std::string line;
  // A non-zero result means the file did not open, and direct video is used.
  if (config.Open("CONFIG.FIL") != 0) {
    DirectVideo = true;
  } else {
    // Only the first line counts. Its second character B or C picks mode 2 or 3, and a first
    // character D selects direct video, so "DC" asks for both. An empty line selects BIOS output.
    if (!config.ReadLine(line)) line.clear();
    // A monochrome adapter keeps its mode 7 whatever the file asks for.
    if (line.size() >= 2 && CurrentTextMode() != 7) {
      if (line[1] == 'B')
        SetTextMode(2);
      else if (line[1] == 'C')
        SetTextMode(3);
    }
    DirectVideo = !line.empty() && line[0] == 'D';
    config.Close();
  }
  Console().DirectVideo = DirectVideo;
  // Runs after any mode change, so the palette follows the mode actually in use.
  SetPalette(CurrentTextMode());
  Console().CheckSnow = true;
  Console().CheckBreak = true;
  FillBuiltInWindows();
}

// Modes 2 and 7 fold colours onto black, grey and white: Yellow (14) becomes 15 in both, and
// LightGray becomes 7 in mode 2 but 15 in mode 7. Every other mode keeps the identity.
void SetPalette(uint8_t mode) {
  static constexpr uint8_t BlackWhite[16] = {0, 0, 0, 0, 0, 0, 0, 7, 0, 15, 15, 15, 15, 15, 15, 15};
  static constexpr uint8_t Mono[16] = {0, 0, 0, 0, 0, 0, 0, 15, 0, 15, 15, 15, 15, 15, 15, 15};
  for (int i = 0; i < 16; ++i) {
    if (mode == 2)
      Palette[i] = BlackWhite[i];
    else if (mode == 7)
      Palette[i] = Mono[i];
    else
      Palette[i] = static_cast<uint8_t>(i);
  }
  VideoSeg = mode == 7 ? 0xB000 : 0xB800;
}

// Column is 0-based and row 1-based. Characters that fall off the screen are dropped. It writes
// with the console's current attribute and pays no heed to the viewport.
void PutText(uint16_t col0, uint16_t row1, std::string_view text) {
  const uint8_t attr = Console().TextAttr;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t col = col0 + i;
    if (col >= ScreenCols || row1 < 1 || row1 > ScreenRows) continue;
    PokeCell(static_cast<int>(col), row1 - 1, static_cast<uint8_t>(text[i]), attr);
  }
}

void GetCell(uint16_t col0, uint16_t row1, uint8_t& ch, uint8_t& attr) {
  Cell c = PeekCell(col0, row1 - 1);
  ch = c.Ch;
  attr = c.Attr;
}

// Captures the text attribute along with the cells so RestoreScreen can put both back.
void SaveScreen() {
  for (int r = 0; r < ScreenRows; ++r)
    for (int c = 0; c < ScreenCols; ++c)
      SavedScreen.Cells[r][c] = PeekCell(c, r);
  SavedScreen.Attr = Console().TextAttr;
}

void RestoreScreen() {
  for (int r = 0; r < ScreenRows; ++r)
    for (int c = 0; c < ScreenCols; ++c)
      PokeCell(c, r, SavedScreen.Cells[r][c].Ch, SavedScreen.Cells[r][c].Attr);
  Console().TextAttr = SavedScreen.Attr;
}
