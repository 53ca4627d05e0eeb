// Display set-up, the palette, direct cell access and the whole-screen save.
#include "toolkit/Windows.h"

#include <string>

#include "platform/Console.h"
#include "platform/Dos.h"
#include "platform/Speaker.h"
#include "platform/TextScreen.h"

uint8_t Palette[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
uint16_t VideoSeg = 0xB800;
bool DirectVideo = true;

WindowSpec ErrorWindow, MessageWindow, ViewerWindow;

namespace {

struct WholeScreen {
  Cell Cells[ScreenRows][ScreenCols];
  uint8_t Attr = 0x07;
};
WholeScreen SavedScreen;

void FillBuiltInWindows() {
  WindowSpec e;
  e.Left = 5, e.Top = 21, e.Width = 70, e.Height = 1;
  e.FrameBack = Palette[Red], e.Back = Palette[Red], e.Fore = Palette[White];
  e.Shadow = 0, e.Pattern = 0, e.ShadowBack = Palette[Black];
  e.FrameStyle = 3, e.TitleAlign = 3;
  e.Title = "* * * ERROR * * *";
  ErrorWindow = e;

  WindowSpec m;
  m.Left = 5, m.Top = 21, m.Width = 70, m.Height = 1;
  m.FrameBack = Palette[Magenta], m.Back = Palette[Blue], m.Fore = Palette[Yellow];
  m.Shadow = 1, m.Pattern = 0, m.ShadowBack = Palette[Black];
  m.FrameStyle = 2, m.TitleAlign = 3;
  m.Title = "* * P R O G R A M   M E S S A G E * *";
  MessageWindow = m;

  WindowSpec v;
  v.Left = 5, v.Top = 3, v.Width = 70, v.Height = 16;
  v.FrameBack = Palette[Magenta], v.Back = Palette[Blue], v.Fore = Palette[Yellow];
  v.Shadow = 1, v.Pattern = 0, v.ShadowBack = Palette[Black];
  v.FrameStyle = 3, v.TitleAlign = 3;
  v.Title = "View Report File";
  v.ExtraLines = 3;
  v.Lines[0] = "<Home> <PgUp> <PgDn> <Esc> to Exit";
  v.Lines[1] = "  Also use cursor keys to scroll. ";
  ViewerWindow = v;
}

} // namespace

void InitScreen() {
  NoSound();
  DosTextReader config;
  std::string line;
  if (config.Open("CONFIG.FIL") != 0) {
    DirectVideo = true;
  } else {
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
  SetPalette(CurrentTextMode());
  Console().CheckSnow = true;
  Console().CheckBreak = true;
  FillBuiltInWindows();
}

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
