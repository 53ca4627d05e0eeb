#pragma once
// What draws the PC's screen and delivers its keys: the real terminal or the
// headless one of tests and scripted runs.
#include <memory>
#include <poll.h>
#include <string>

class Frontend {
public:
  virtual ~Frontend() = default;
  // Brings the shown screen up to date with Screen() when it is dirty.
  virtual void Present() = 0;
  // Waits up to timeoutMs (negative: until something happens) for input on
  // the terminal or for the events asked of extra, queues any keys read, and
  // returns true when something arrived.
  virtual bool WaitInput(int timeoutMs, const pollfd* extra, int extraCount) = 0;
  // The speaker went on at hz (0 = off).
  virtual void SpeakerChanged(unsigned hz) { (void)hz; }
  // Hands the terminal back (exit, fatal error, signal).
  virtual void Shutdown() {}
};

// The front-end in use; headless until one is installed.
Frontend& CurrentFrontend();
void InstallFrontend(std::unique_ptr<Frontend> frontend);

// Brings the shown screen up to date now (a wait is about to begin).
void PresentScreen();
// From a loop that is busy, for instance with text arriving without pause:
// presents only when the last picture is PresentBatchMs old, so the screen
// follows in batches and never byte by byte.
constexpr int PresentBatchMs = 20;
void PresentScreenIfDue();
// From a wait about to begin: presents now, unless changes came within
// PresentBatchMs of the last picture; then gives the time (MonotonicMs)
// at which the wait should end to show them, else INT64_MAX.
int64_t PresentScreenBeforeWait();

// Starts the ncurses front-end. Fails with a message for the user in error
// when there is no terminal; a terminal smaller than 80x25 gets a notice on
// screen until it is enlarged.
bool StartTerminalFrontend(std::string& error);
// Restores the terminal if the ncurses front-end is running; safe to call
// more than once and from a signal handler's exit path.
void RestoreTerminal();
