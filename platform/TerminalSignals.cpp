// Signals while the terminal front-end runs: Ctrl-C is noted for the break
// check, a resize wakes the idle wait, and an ending or crashing program
// hands the terminal back first.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <termios.h>
#include <unistd.h>

#include "platform/Break.h"
#include "platform/TerminalInternal.h"

volatile sig_atomic_t CursesUp = 0;
volatile sig_atomic_t Suspended = 0;
volatile sig_atomic_t Resized = 0;
int WakePipe[2] = {-1, -1};

namespace {

constexpr int ExitSignals[] = {SIGTERM, SIGHUP, SIGQUIT};
constexpr int CrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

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

void Wake() {
  if (WakePipe[1] >= 0) {
    const char b = 'w';
    [[maybe_unused]] ssize_t r = write(WakePipe[1], &b, 1);
  }
}

void OnExitSignal(int sig) {
  RestoreTerminalFromSignal();
  _exit(128 + sig);
}

// Ctrl-C: the program decides at its next look at the keyboard. While
// another program runs, Ctrl-C belongs to it.
void OnInterrupt(int) {
  if (Suspended) return;
  const int saved = errno;
  NoteBreak();
  Wake();
  errno = saved;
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
  Wake();
  errno = saved;
}

} // namespace

void PrepareSignalRestore() {
  ResetLength = 0;
  for (const char* cap : {"op", "sgr0", "cnorm", "rmkx", "rmcup"})
    AppendReset(cap);
}

void SaveShellModes() {
  HaveShellModes = tcgetattr(STDIN_FILENO, &ShellModes) == 0;
}

void DrainWakePipe() {
  char drain[64];
  while (WakePipe[0] >= 0 && read(WakePipe[0], drain, sizeof drain) > 0) {
  }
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
  struct sigaction interrupt {};
  sigemptyset(&interrupt.sa_mask);
  interrupt.sa_handler = OnInterrupt;
  interrupt.sa_flags = SA_RESTART;
  sigaction(SIGINT, &interrupt, &OldActions[SIGINT]);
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
