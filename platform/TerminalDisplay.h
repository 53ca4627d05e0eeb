#pragma once
// The PC's text screen drawn with curses: the cells that changed, the
// cursor, the bell, and a notice while the terminal is too small. While
// graphics is open the graphics screen is shown instead.
#include <chrono>
#include <cstdint>

#include "platform/TerminalGraphics.h"
#include "platform/TextScreen.h"

class TerminalDisplay {
public:
  // Once curses runs: colours and the first picture.
  void Start();
  // Brings the terminal up to date with Screen().
  void Present();
  // The terminal's size changed: starts the picture afresh.
  void Resize();
  // Starts the picture afresh (after another program had the terminal).
  void Redraw();
  void Bell();
  // The terminal is smaller than the PC's screen: only the notice shows.
  bool TooSmall() const { return tooSmall_; }

private:
  void SetupColours();
  void AttrFor(uint8_t attr, unsigned& a, short& pair) const;
  void DrawCell(int row, int col, const Cell& cell);
  void PresentGraphics();

  Cell shown_[ScreenRows][ScreenCols];
  bool shownValid_ = false;
  int shownCursorRow_ = -1, shownCursorCol_ = -1, shownCursorVisible_ = -1;
  bool tooSmall_ = false;
  bool utf8_ = false;
  int colours_ = 0;
  bool rang_ = false;
  std::chrono::steady_clock::time_point lastBell_;
  TerminalGraphics graphics_;
  bool graphicsShown_ = false;
  std::chrono::steady_clock::time_point lastGraphics_;
};

// True when the character set is UTF-8.
bool LocaleIsUtf8();
