/*
 * Implements the text console over the shared text screen. One static ConsoleState holds the
 * viewport, the attribute and the switches, while the cursor position lives in the screen.
 * WriteChar and WritePlain convert the cursor to viewport coordinates, place cells directly or
 * through the BIOS-style write at the cursor, wrap at the right edge and scroll the viewport up
 * from its last line. PlaceCursor marks the screen dirty only when the position actually changes.
 */
#include "platform/Console.h"

#include <algorithm>

#include "platform/Ascii.h"
#include "platform/Clock.h"
#include "platform/Speaker.h"
#include "platform/TextScreen.h"

namespace {
ConsoleState TheConsole;

int WinWidth() {
  return TheConsole.WinRight - TheConsole.WinLeft + 1;
}
int WinHeight() {
  return TheConsole.WinBottom - TheConsole.WinTop + 1;
}

// Cursor relative to the viewport. A cursor left outside it (a mode set,
// say) counts as its nearest cell.
void CursorInWindow(int& x, int& y) {
  const TextScreen& s = Screen();
  // Example: with WinLeft 10 and the cursor in screen column 15, x is 6.
  x = s.CursorCol - TheConsole.WinLeft + 1;
  y = s.CursorRow - TheConsole.WinTop + 1;
  if (x < 1) x = 1;
  if (x > WinWidth()) x = WinWidth();
  if (y < 1) y = 1;
  if (y > WinHeight()) y = WinHeight();
}

void PlaceCursor(int x, int y) {
  TextScreen& s = Screen();
  const int col = TheConsole.WinLeft + x - 1;
  const int row = TheConsole.WinTop + y - 1;
  if (s.CursorCol != col || s.CursorRow != row) {
    s.CursorCol = col;
    s.CursorRow = row;
    s.Dirty = true;
  }
}

void FillRow(int row, int fromCol, int toCol, uint8_t attr) {
  for (int col = fromCol; col <= toCol; ++col)
    PokeCell(col - 1, row - 1, ' ', attr);
}

void ScrollUp() {
  const ConsoleState& c = TheConsole;
  // Window() keeps the viewport on the screen: rows move as a whole.
  TextScreen& screen = Screen();
  const int width = c.WinRight - c.WinLeft + 1;
  // Cells is indexed by 0-based row, so Cells[row] is screen row row+1; each row from the second
  // copies onto the one above it.
  for (int row = c.WinTop; row < c.WinBottom; ++row)
    std::copy_n(&screen.Cells[row][c.WinLeft - 1], width, &screen.Cells[row - 1][c.WinLeft - 1]);
  // A one-row viewport copies nothing; only the blank fill below changes it.
  if (c.WinTop < c.WinBottom) screen.Dirty = true;
  FillRow(c.WinBottom, c.WinLeft, c.WinRight, c.TextAttr);
}

// Moves down one line, scrolling the viewport when on its last one.
void LineFeed(int& y) {
  if (y < WinHeight())
    ++y;
  else
    ScrollUp();
}

void ShortBeep() {
  Sound(800);
  Delay(100);
  NoSound();
}
} // namespace

ConsoleState& Console() {
  return TheConsole;
}

void Window(int left, int top, int right, int bottom) {
  // The whole rectangle must fit the screen and be non-empty, or nothing changes, not even the
  // cursor.
  if (left < 1 || top < 1 || right > ScreenCols || bottom > ScreenRows || left > right ||
      top > bottom)
    return;
  TheConsole.WinLeft = left;
  TheConsole.WinTop = top;
  TheConsole.WinRight = right;
  TheConsole.WinBottom = bottom;
  // The cursor moves to the new viewport's top-left cell.
  PlaceCursor(1, 1);
}

void ClrScr() {
  for (int row = TheConsole.WinTop; row <= TheConsole.WinBottom; ++row)
    FillRow(row, TheConsole.WinLeft, TheConsole.WinRight, TheConsole.TextAttr);
  PlaceCursor(1, 1);
}

void ClrEol() {
  int x, y;
  CursorInWindow(x, y);
  FillRow(TheConsole.WinTop + y - 1, TheConsole.WinLeft + x - 1, TheConsole.WinRight,
          TheConsole.TextAttr);
}

void GotoXY(int x, int y) {
  if (x < 1 || y < 1 || x > WinWidth() || y > WinHeight()) return;
  PlaceCursor(x, y);
}

int WhereX() {
  int x, y;
  CursorInWindow(x, y);
  return x;
}

int WhereY() {
  int x, y;
  CursorInWindow(x, y);
  return y;
}

void TextColor(uint8_t color) {
  // Colors above 15 keep their low nibble and gain the blink bit: 20 becomes 0x84.
  if (color > 15) color = (color & 15) | 0x80;
  // The background bits 4-6 are kept; the foreground and blink bits are replaced.
  TheConsole.TextAttr = (TheConsole.TextAttr & 0x70) | color;
}

void TextBackground(uint8_t color) {
  // The blink bit and foreground are kept; only the low three bits of color are used.
  TheConsole.TextAttr = (TheConsole.TextAttr & 0x8F) | ((color & 7) << 4);
}

void WriteChar(uint8_t ch) {
  int x, y;
  CursorInWindow(x, y);
  switch (ch) {
  case Ascii::Bel:
    ShortBeep();
    return;
  case Ascii::Bs:
    // Backspace only moves left, without erasing, and stops at the viewport's left edge.
    if (x > 1) --x;
    break;
  case Ascii::Lf:
    LineFeed(y);
    break;
  case Ascii::Cr:
    x = 1;
    break;
  default:
    if (TheConsole.DirectVideo) {
      // WinLeft and x are both 1-based while PokeCell is 0-based, hence the minus two.
      PokeCell(TheConsole.WinLeft + x - 2, TheConsole.WinTop + y - 2, ch, TheConsole.TextAttr);
    } else {
      // The BIOS-style write goes to the screen cursor, so the cursor must be there first.
      PlaceCursor(x, y);
      BiosWriteCell(ch, TheConsole.TextAttr);
    }
    // Filling the last cell of a line moves on at once, so the last cell of
    // the viewport scrolls it.
    if (++x > WinWidth()) {
      x = 1;
      LineFeed(y);
    }
    break;
  }
  PlaceCursor(x, y);
}

void Write(std::string_view text) {
  for (char ch : text)
    WriteChar(static_cast<uint8_t>(ch));
}

void WritePlain(std::string_view text) {
  if (!TheConsole.DirectVideo) return Write(text);
  int x, y;
  CursorInWindow(x, y);
  while (!text.empty()) {
    const int room = WinWidth() - x + 1;
    // Only what fits up to the right edge goes out in one run; the rest wraps to the next line.
    const int n = static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(room)));
    PokeRun(TheConsole.WinLeft + x - 2, TheConsole.WinTop + y - 2, text.data(), n, n,
            TheConsole.TextAttr);
    text.remove_prefix(static_cast<size_t>(n));
    x += n;
    if (x > WinWidth()) {
      x = 1;
      LineFeed(y);
    }
  }
  PlaceCursor(x, y);
}

void WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void BiosReadCell(uint8_t& ch, uint8_t& attr) {
  const TextScreen& s = Screen();
  // The cursor's screen position is used, not the viewport position, converted from 1-based to
  // PokeCell's 0-based cells.
  const Cell c = PeekCell(s.CursorCol - 1, s.CursorRow - 1);
  ch = c.Ch;
  attr = c.Attr;
}

void BiosWriteCell(uint8_t ch, uint8_t attr) {
  const TextScreen& s = Screen();
  PokeCell(s.CursorCol - 1, s.CursorRow - 1, ch, attr);
}

void ResetConsole() {
  TheConsole = ConsoleState{};
}
