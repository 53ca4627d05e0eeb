// The real screen and keyboard: the PC's text screen drawn with ncurses, keys
// read from the terminal and decoded into PC codes.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/Cp437.h"
#include "platform/Dos.h"
#include "platform/Frontend.h"
#include "platform/KeyDecode.h"
#include "platform/Keyboard.h"
#include "platform/TextScreen.h"

namespace {

// How long the rest of an escape sequence may take before Esc counts alone.
constexpr int EscWaitMs = 25;
// Bells closer together than this are one bell.
constexpr auto BellGap = std::chrono::milliseconds(200);

constexpr int ExitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int CrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

// What the signal handlers may look at.
volatile sig_atomic_t CursesUp = 0;
volatile sig_atomic_t Suspended = 0;
volatile sig_atomic_t Resized = 0;
int WakePipe[2] = {-1, -1};
struct sigaction OldActions[NSIG];

// Curses is no place for a signal handler (it allocates and holds its own
// buffers), so the handlers hand the terminal back with what was prepared at
// start: the bytes that leave the full-screen mode, and the modes the shell
// had. Both write() and tcsetattr() are safe in a handler.
char ResetBytes[256];
size_t ResetLength = 0;
termios ShellModes{};
bool HaveShellModes = false;

void AppendReset(const char* capName) {
  const char* seq = tigetstr(capName);
  if (seq == nullptr || seq == reinterpret_cast<char*>(-1)) return;
  const size_t len = std::strlen(seq);
  if (ResetLength + len > sizeof ResetBytes) return;
  std::memcpy(ResetBytes + ResetLength, seq, len);
  ResetLength += len;
}

// Called once curses knows the terminal.
void PrepareSignalRestore() {
  ResetLength = 0;
  for (const char* cap : {"op", "sgr0", "cnorm", "rmkx", "rmcup"})
    AppendReset(cap);
}

void RestoreTerminalFromSignal() {
  if (!CursesUp) return;
  CursesUp = 0;
  // While another program runs the terminal is already the shell's.
  if (Suspended) return;
  size_t done = 0;
  while (done < ResetLength) {
    const ssize_t n = write(STDOUT_FILENO, ResetBytes + done, ResetLength - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (HaveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &ShellModes);
}

void OnExitSignal(int sig) {
  // While another program runs, Ctrl-C belongs to it.
  if (sig == SIGINT && Suspended) return;
  RestoreTerminalFromSignal();
  _exit(128 + sig);
}

void OnCrash(int sig, siginfo_t* info, void*) {
  RestoreTerminalFromSignal();
  // Let the previous handler (or the default action) have it: a fault
  // repeats on return, a sent signal is sent again.
  sigaction(sig, &OldActions[sig], nullptr);
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

void OnResize(int) {
  const int saved = errno;
  Resized = 1;
  if (WakePipe[1] >= 0) {
    const char b = 'w';
    [[maybe_unused]] ssize_t r = write(WakePipe[1], &b, 1);
  }
  errno = saved;
}

void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnExitSignal;
  for (int sig : ExitSignals)
    sigaction(sig, &sa, &OldActions[sig]);
  sa.sa_handler = nullptr;
  sa.sa_sigaction = OnCrash;
  sa.sa_flags = SA_SIGINFO;
  for (int sig : CrashSignals)
    sigaction(sig, &sa, &OldActions[sig]);
  struct sigaction winch {};
  sigemptyset(&winch.sa_mask);
  winch.sa_handler = OnResize;
  winch.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &winch, nullptr);
}

bool LocaleIsUtf8() {
  const char* set = nl_langinfo(CODESET);
  return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

// PC colour numbers in curses' order (the PC has blue at 1, curses red).
constexpr short CursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

class TerminalFrontend;
TerminalFrontend* Active = nullptr;

class TerminalFrontend : public Frontend {
public:
  TerminalFrontend() {
    Active = this;
    SetupColours();
    for (const auto& cap : TermKeyCaps()) {
      const char* seq = tigetstr(cap.Name);
      if (seq != nullptr && seq != reinterpret_cast<char*>(-1))
        decoder_.AddSequence(seq, cap.Key, cap.Mods);
    }
    ApplySize();
  }
  ~TerminalFrontend() override {
    if (Active == this) Active = nullptr;
    RestoreTerminal();
  }

  void Present() override {
    if (!CursesUp || Suspended) return;
    if (Resized) {
      HandleResize();
      return;
    }
    if (tooSmall_) return;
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

  bool WaitInput(int timeoutMs, const pollfd* extra, int extraCount) override {
    fds_.clear();
    const bool terminal = CursesUp && !Suspended;
    if (terminal) {
      fds_.push_back({STDIN_FILENO, POLLIN, 0});
      fds_.push_back({WakePipe[0], POLLIN, 0});
    }
    const size_t firstExtra = fds_.size();
    for (int i = 0; i < extraCount; ++i)
      fds_.push_back({extra[i].fd, extra[i].events, 0});
    // Without the terminal (shut down) nothing may ever come: look again.
    if (timeoutMs < 0 && fds_.empty()) timeoutMs = 100;
    const int n = poll(fds_.data(), fds_.size(), timeoutMs);
    bool arrived = false;
    if (terminal && n > 0) {
      if (fds_[1].revents) {
        char drain[64];
        while (read(WakePipe[0], drain, sizeof drain) > 0) {
        }
      }
      if (fds_[0].revents) arrived = ReadTerminal();
    }
    if (Resized && CursesUp && !Suspended) {
      HandleResize();
      arrived = true;
    }
    for (size_t i = firstExtra; n > 0 && i < fds_.size(); ++i)
      if (fds_[i].revents) arrived = true;
    return arrived;
  }

  void SpeakerChanged(unsigned hz) override {
    if (hz == 0 || !CursesUp || Suspended) return;
    const auto now = std::chrono::steady_clock::now();
    if (rang_ && now - lastBell_ < BellGap) return;
    rang_ = true;
    lastBell_ = now;
    beep();
  }

  void Shutdown() override { RestoreTerminal(); }

  // Another program gets the terminal as the shell left it.
  void Suspend() {
    if (!CursesUp || Suspended) return;
    def_prog_mode();
    endwin();
    Suspended = 1;
  }

  void Resume() {
    if (!CursesUp || !Suspended) return;
    Suspended = 0;
    reset_prog_mode();
    Resized = 0;
    FitTerminalSize();
    clearok(curscr, TRUE);
    ApplySize();
  }

private:
  // Pair numbers follow the attribute's colour bits, except that white on
  // black takes pair 0 (curses' fixed default) and black on black its place.
  static short PairNumber(int fg, int bg, int fgCount) {
    const int n = fg + fgCount * bg;
    return static_cast<short>(n == 0 ? 7 : n == 7 ? 0 : n);
  }

  void SetupColours() {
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
  void AttrFor(uint8_t attr, attr_t& a, short& pair) const {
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

  void DrawCell(int row, int col, const Cell& cell) {
    wchar_t text[2] = {static_cast<wchar_t>(Cp437Glyph(cell.Ch)), L'\0'};
    if (!utf8_ && (text[0] < 0x20 || text[0] > 0x7E)) text[0] = L'?';
    attr_t a;
    short pair;
    AttrFor(cell.Attr, a, pair);
    cchar_t cc;
    setcchar(&cc, text, a, pair, nullptr);
    mvadd_wch(row, col, &cc);
  }

  // Reads what the terminal has sent, waiting briefly for the rest of an
  // unfinished escape sequence, and queues the keys.
  bool ReadTerminal() {
    codes_.clear();
    char buf[4096];
    for (;;) {
      const ssize_t r = read(STDIN_FILENO, buf, sizeof buf);
      if (r > 0) {
        decoder_.Feed(std::string_view(buf, static_cast<size_t>(r)), codes_);
      } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
        TerminalLost();
      }
      pollfd more{STDIN_FILENO, POLLIN, 0};
      int n;
      do
        n = poll(&more, 1, decoder_.Pending() ? EscWaitMs : 0);
      while (n < 0 && errno == EINTR);
      if (n <= 0) break;
    }
    if (decoder_.Pending()) decoder_.Flush(codes_);
    for (size_t i = 0; i < codes_.size(); ++i) {
      if (codes_[i] == 0 && i + 1 < codes_.size())
        PushExtendedKey(codes_[++i]);
      else
        PushKey(codes_[i]);
    }
    return !codes_.empty();
  }

  // The terminal hung up: nothing can be shown or typed any more.
  [[noreturn]] static void TerminalLost() {
    RestoreTerminal();
    std::exit(128 + SIGHUP);
  }

  static void FitTerminalSize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
      resizeterm(ws.ws_row, ws.ws_col);
  }

  void HandleResize() {
    Resized = 0;
    FitTerminalSize();
    ApplySize();
  }

  // Starts the picture afresh for the terminal's present size.
  void ApplySize() {
    tooSmall_ = LINES < ScreenRows || COLS < ScreenCols;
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

  KeyDecoder decoder_;
  std::vector<pollfd> fds_;
  std::vector<uint8_t> codes_;
  Cell shown_[ScreenRows][ScreenCols];
  bool shownValid_ = false;
  int shownCursorRow_ = -1, shownCursorCol_ = -1, shownCursorVisible_ = -1;
  bool tooSmall_ = false;
  bool utf8_ = LocaleIsUtf8();
  int colours_ = 0;
  bool rang_ = false;
  std::chrono::steady_clock::time_point lastBell_;
};

// Raw keys: the programs see Ctrl-S, Ctrl-Q and Ctrl-V; Enter comes as CR.
void TuneTerminalModes() {
  termios t{};
  if (tcgetattr(STDIN_FILENO, &t) != 0) return;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  t.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
  tcsetattr(STDIN_FILENO, TCSANOW, &t);
  def_prog_mode();
}

} // namespace

bool StartTerminalFrontend(std::string& error) {
  if (CursesUp) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal "
            "(VELTRAN_FRONTEND=headless runs without one)";
    return false;
  }
  // Only the character set follows the user's locale: numbers and dates stay
  // as the PC writes them.
  std::setlocale(LC_CTYPE, "");
  if (!LocaleIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  set_escdelay(EscWaitMs);
  HaveShellModes = tcgetattr(STDIN_FILENO, &ShellModes) == 0;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    const char* term = std::getenv("TERM");
    error = std::string("Unknown terminal type \"") + (term ? term : "") + "\".";
    return false;
  }
  set_term(screen);
  PrepareSignalRestore();
  if (WakePipe[0] < 0 && pipe2(WakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    WakePipe[0] = WakePipe[1] = -1;
  }
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  TuneTerminalModes();
  CursesUp = 1;
  Suspended = 0;
  InstallSignalHandlers();
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(RestoreTerminal);
  }
  InstallFrontend(std::make_unique<TerminalFrontend>());
  SetExecHooks(
      [] {
        if (Active) Active->Suspend();
      },
      [] {
        if (Active) Active->Resume();
      });
  return true;
}

void RestoreTerminal() {
  if (!CursesUp) return;
  CursesUp = 0;
  if (!Suspended) endwin();
  Suspended = 0;
}
