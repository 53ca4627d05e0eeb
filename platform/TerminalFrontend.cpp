// The real screen and keyboard: the PC's text screen drawn with curses, keys
// read from the terminal and decoded into PC codes.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include <clocale>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/Break.h"
#include "platform/Dos.h"
#include "platform/Frontend.h"
#include "platform/HostSettings.h"
#include "platform/TerminalDisplay.h"
#include "platform/TerminalInput.h"
#include "platform/TerminalInternal.h"

namespace {

// How long curses itself waits after Esc; our own decoder does the waiting.
constexpr int CursesEscDelayMs = 25;

class TerminalFrontend;
TerminalFrontend* Active = nullptr;

class TerminalFrontend : public Frontend {
public:
  TerminalFrontend() {
    Active = this;
    input_.Start(HostSettings().EscWaitMs);
    display_.Start();
  }
  ~TerminalFrontend() override {
    if (Active == this) Active = nullptr;
    RestoreTerminal();
  }

  void Present() override { display_.Present(); }

  bool WaitInput(int timeoutMs, const pollfd* extra, int extraCount) override {
    fds_.clear();
    const bool terminal = CursesUp && !Suspended;
    if (terminal) {
      fds_.push_back({STDIN_FILENO, POLLIN, 0});
      fds_.push_back({WakePipe[0], POLLIN, 0});
      // A held Esc counts alone when its wait runs out.
      const int hold = input_.HoldLeftMs();
      if (hold >= 0 && (timeoutMs < 0 || hold < timeoutMs)) timeoutMs = hold;
    }
    const size_t firstExtra = fds_.size();
    for (int i = 0; i < extraCount; ++i)
      fds_.push_back({extra[i].fd, extra[i].events, 0});
    // Without the terminal (shut down) nothing may ever come: look again.
    if (timeoutMs < 0 && fds_.empty()) timeoutMs = 100;
    const int n = poll(fds_.data(), fds_.size(), timeoutMs);
    bool arrived = false;
    if (terminal && n > 0) {
      if (fds_[1].revents) DrainWakePipe();
      // While the notice shows, keys would act on a screen nobody sees.
      if (fds_[0].revents) arrived = input_.Read(display_.TooSmall());
    }
    if (terminal && input_.FlushDue()) arrived = !display_.TooSmall();
    if (Resized && CursesUp && !Suspended) {
      display_.Resize();
      arrived = true;
    }
    for (size_t i = firstExtra; n > 0 && i < fds_.size(); ++i)
      if (fds_[i].revents) arrived = true;
    ActOnBreak();
    return arrived;
  }

  void SpeakerChanged(unsigned hz) override {
    if (hz != 0) display_.Bell();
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
    clearok(curscr, TRUE);
    display_.Resize();
  }

private:
  TerminalDisplay display_;
  TerminalInput input_;
  std::vector<pollfd> fds_;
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

// A terminal the full screen can be drawn on: one that moves the cursor.
bool CanAddressCursor() {
  const char* cup = tigetstr("cup");
  return cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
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
  set_escdelay(CursesEscDelayMs);
  SaveShellModes();
  const char* term = std::getenv("TERM");
  const std::string termName = term ? term : "";
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    error = "Unknown terminal type \"" + termName + "\".";
    return false;
  }
  set_term(screen);
  if (!CanAddressCursor()) {
    endwin();
    delscreen(screen);
    error = "The terminal type \"" + termName +
            "\" cannot move the cursor, which a full-screen program needs; "
            "run it in a terminal such as xterm-256color.";
    return false;
  }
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
