/*
 * Keeps the machine's single text screen in a file-level object and gives bounds-checked access to
 * its cells. Writes set Dirty only when a cell really changes, so the front-end redraws only after
 * a real change. SetTextMode clears every cell and resets the cursor position and shape.
 */
#include "platform/TextScreen.h"

#include <algorithm>
#include <cstring>

namespace {
TextScreen TheScreen;

bool OnScreen(int col0, int row0) {
  return col0 >= 0 && col0 < ScreenCols && row0 >= 0 && row0 < ScreenRows;
}
} // namespace

TextScreen& Screen() {
  return TheScreen;
}

void PokeCell(int col0, int row0, uint8_t ch, uint8_t attr) {
  if (!OnScreen(col0, row0)) return;
  Cell& c = TheScreen.Cells[row0][col0];
  // Rewriting the same character and attribute leaves Dirty untouched.
  if (c.Ch == ch && c.Attr == attr) return;
  c.Ch = ch;
  c.Attr = attr;
  TheScreen.Dirty = true;
}

void PokeRun(int col0, int row0, const char* text, int length, int width, uint8_t attr) {
  if (row0 < 0 || row0 >= ScreenRows || col0 < 0 || col0 >= ScreenCols) return;
  // The run is cut at the row's end: col0 75 with width 10 gives n = 5.
  const int n = std::min(width, ScreenCols - col0);
  if (n <= 0) return;
  Cell run[ScreenCols];
  for (int i = 0; i < n; ++i)
    run[i] = Cell{i < length ? static_cast<uint8_t>(text[i]) : uint8_t(' '), attr};
  Cell* at = &TheScreen.Cells[row0][col0];
  // The run is built whole first, so a single compare can skip an unchanged run without touching
  // Dirty.
  if (std::memcmp(at, run, n * sizeof(Cell)) == 0) return;
  std::memcpy(at, run, n * sizeof(Cell));
  TheScreen.Dirty = true;
}

Cell PeekCell(int col0, int row0) {
  if (!OnScreen(col0, row0)) return Cell{' ', 0};
  return TheScreen.Cells[row0][col0];
}

void SetTextMode(uint8_t mode) {
  // Any other mode is ignored and the screen stays as it was.
  if (mode != 2 && mode != 3 && mode != 7) return;
  TextScreen& s = TheScreen;
  s.Mode = mode;
  for (auto& row : s.Cells)
    for (Cell& c : row)
      c = Cell{};
  s.CursorCol = 1;
  s.CursorRow = 1;
  // The monochrome adapter's character box is taller, so its underline
  // cursor sits lower.
  s.CursorStart = mode == 7 ? 11 : 6;
  s.CursorEnd = mode == 7 ? 12 : 7;
  s.Dirty = true;
}

uint8_t CurrentTextMode() {
  return TheScreen.Mode;
}

bool CursorHidden() {
  // Bit 0x20 of the start scan line is the hide flag.
  return (TheScreen.CursorStart & 0x20) != 0;
}
