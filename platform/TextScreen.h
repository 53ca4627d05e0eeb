#pragma once
// The PC's 80x25 text screen: the "video memory" that direct writes address.
#include <cstdint>

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 25;

struct Cell {
  uint8_t Ch = ' ';
  uint8_t Attr = 0x07;
};

struct TextScreen {
  Cell Cells[ScreenRows][ScreenCols];     // [row 0..24][col 0..79]
  uint8_t Mode = 3;                       // BIOS text mode: 2, 3 or 7
  int CursorCol = 1, CursorRow = 1;       // screen position, from 1
  uint8_t CursorStart = 6, CursorEnd = 7; // scan lines; start & 0x20 hides it
  bool Dirty = true;                      // something changed since the front-end drew
};

// The one text screen of the machine.
TextScreen& Screen();

// Cell access by 0-based column and row; out-of-range positions are ignored
// (reads give a blank on attribute 0).
void PokeCell(int col0, int row0, uint8_t ch, uint8_t attr);
Cell PeekCell(int col0, int row0);
// A run of characters on one attribute from (col0, row0), cut at the row's
// end; positions past the text are blanked up to width. Nothing when the
// start is off the screen.
void PokeRun(int col0, int row0, const char* text, int length, int width, uint8_t attr);

// BIOS set-mode: selects the mode and clears the screen to blanks on 0x07.
void SetTextMode(uint8_t mode);
uint8_t CurrentTextMode();

bool CursorHidden();
