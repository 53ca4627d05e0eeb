#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include "platform/TerminalDisplay.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "platform/Graphics.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/Cp437.h"
#include "platform/TerminalInternal.h"

namespace {

// Pictures of a map being drawn closer together than this are one picture.
constexpr auto GraphicsGap = std::chrono::milliseconds(150);
// Bells closer together than this are one bell.
constexpr auto BellGap = std::chrono::milliseconds(200);

// PC colour numbers in curses' order (the PC has blue at 1, curses red).
constexpr short CursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pair numbers follow the attribute's colour bits, except that white on
// black takes pair 0 (curses' fixed default) and black on black its place.
short PairNumber(int fg, int bg, int fgCount) {
  const int n = fg + fgCount * bg;
  return static_cast<short>(n == 0 ? 7 : n == 7 ? 0 : n);
}

void FitTerminalSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
}

} // namespace

bool LocaleIsUtf8() {
  const char* set = nl_langinfo(CODESET);
  return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

void TerminalDisplay::Start() {
  utf8_ = LocaleIsUtf8();
  SetupColours();
  Redraw();
}

void TerminalDisplay::Present() {
  if (!CursesUp || Suspended) return;
  if (Resized) {
    Resize();
    return;
  }
  if (tooSmall_) return;
  if (GraphicsOpen()) {
    PresentGraphics();
    return;
  }
  if (graphicsShown_) {
    // The text screen comes back whole: curses no longer knows what is shown.
    graphicsShown_ = false;
    clearok(stdscr, TRUE);
    clearok(curscr, TRUE);
    Redraw();
    return;
  }
  TextScreen& s = Screen();
  bool changed = false;
  if (s.Dirty || !shownValid_) {
    for (int r = 0; r < ScreenRows; ++r)
      for (int c = 0; c < ScreenCols; ++c) {
        const Cell& cell = s.Cells[r][c];
        Cell& old = shown_[r][c];
        if (shownValid_ && cell.Ch == old.Ch && cell.Attr == old.Attr) continue;
        DrawCell(r, c, cell);
        old = cell;
        changed = true;
      }
    shownValid_ = true;
    s.Dirty = false;
  }
  const int row = s.CursorRow - 1, col = s.CursorCol - 1;
  const bool onScreen = row >= 0 && row < ScreenRows && col >= 0 && col < ScreenCols;
  const int visible = (s.CursorStart & 0x20) || !onScreen ? 0 : 1;
  if (visible != shownCursorVisible_) {
    curs_set(visible);
    shownCursorVisible_ = visible;
    changed = true;
  }
  if (changed || row != shownCursorRow_ || col != shownCursorCol_) {
    if (onScreen) move(row, col);
    shownCursorRow_ = row;
    shownCursorCol_ = col;
    wnoutrefresh(stdscr);
    doupdate();
  }
}

void TerminalDisplay::Resize() {
  Resized = 0;
  FitTerminalSize();
  Redraw();
}

void TerminalDisplay::Redraw() {
  tooSmall_ = LINES < ScreenRows || COLS < ScreenCols;
  graphicsShown_ = false;
  shownValid_ = false;
  shownCursorRow_ = shownCursorCol_ = shownCursorVisible_ = -1;
  erase();
  if (!tooSmall_) {
    Present();
    return;
  }
  char msg[80];
  const int len = std::snprintf(msg, sizeof msg, "Terminal too small: need %dx%d, have %dx%d",
                                ScreenCols, ScreenRows, COLS, LINES);
  const int col = COLS > len ? (COLS - len) / 2 : 0;
  attrset(A_NORMAL);
  mvaddnstr(LINES / 2, col, msg, COLS);
  curs_set(0);
  wnoutrefresh(stdscr);
  doupdate();
}

// The graphics screen goes to the terminal past curses, as a picture or as
// symbols, each time it changed, but while a map arrives at most every
// GraphicsGap.
void TerminalDisplay::PresentGraphics() {
  const auto now = std::chrono::steady_clock::now();
  if (graphicsShown_ && (!Graphics().Dirty || now - lastGraphics_ < GraphicsGap)) return;
  if (shownCursorVisible_ != 0) {
    curs_set(0);
    shownCursorVisible_ = 0;
  }
  winsize ws{};
  ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws);
  graphics_.Fit(COLS, LINES, ws.ws_xpixel, ws.ws_ypixel);
  const std::string picture = graphics_.Render();
  std::fflush(stdout);
  for (size_t done = 0; done < picture.size();) {
    const ssize_t n = write(STDOUT_FILENO, picture.data() + done, picture.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Where the cursor stands now is unknown to curses: home it, and say so.
  mvcur(-1, -1, 0, 0);
  Graphics().Dirty = false;
  graphicsShown_ = true;
  lastGraphics_ = now;
  shownValid_ = false;
}

void TerminalDisplay::Bell() {
  if (!CursesUp || Suspended) return;
  const auto now = std::chrono::steady_clock::now();
  if (rang_ && now - lastBell_ < BellGap) return;
  rang_ = true;
  lastBell_ = now;
  beep();
}

void TerminalDisplay::SetupColours() {
  if (!has_colors() || start_color() != OK) return;
  // Pair 0 is otherwise the terminal's own default colours, which on a
  // light-themed terminal turns the PC's grey on black into dark on light.
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  colours_ = COLORS >= 16 && COLOR_PAIRS >= 128 ? 16 : COLORS >= 8 && COLOR_PAIRS >= 64 ? 8 : 0;
  for (int bg = 0; colours_ && bg < 8; ++bg)
    for (int fg = 0; fg < colours_; ++fg) {
      const short pair = PairNumber(fg, bg, colours_);
      if (pair != 0)
        init_pair(pair, static_cast<short>(CursesColour[fg & 7] + (fg & 8)), CursesColour[bg]);
    }
}

// Curses attributes and colour pair for a PC attribute byte.
void TerminalDisplay::AttrFor(uint8_t attr, unsigned& a, short& pair) const {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  a = (attr & 0x80) ? A_BLINK : A_NORMAL;
  if (colours_ == 16) {
    pair = PairNumber(fg, bg, 16);
  } else if (colours_ == 8) {
    pair = PairNumber(fg & 7, bg, 8);
    if (fg & 8) a |= A_BOLD;
  } else {
    pair = 0;
    if (bg != 0) a |= A_REVERSE;
    if (fg & 8) a |= A_BOLD;
    if (bg == 0 && (fg & 7) == 1) a |= A_UNDERLINE; // monochrome underline
  }
}

void TerminalDisplay::DrawCell(int row, int col, const Cell& cell) {
  wchar_t text[2] = {static_cast<wchar_t>(Cp437Glyph(cell.Ch)), L'\0'};
  if (!utf8_ && (text[0] < 0x20 || text[0] > 0x7E)) text[0] = L'?';
  unsigned a;
  short pair;
  AttrFor(cell.Attr, a, pair);
  cchar_t cc;
  setcchar(&cc, text, a, pair, nullptr);
  mvadd_wch(row, col, &cc);
}
