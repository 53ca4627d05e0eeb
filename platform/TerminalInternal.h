#pragma once
// What the terminal front-end's display, input and signal handling share.
#include <csignal>

// Curses is running, another program has the terminal, the size changed.
extern volatile sig_atomic_t CursesUp;
extern volatile sig_atomic_t Suspended;
extern volatile sig_atomic_t Resized;
// A byte here wakes the idle wait from a signal handler.
extern int WakePipe[2];

// Prepares what the handlers need to hand the terminal back (once curses
// knows the terminal) and installs them.
void PrepareSignalRestore();
void InstallSignalHandlers();
// Remembers the shell's terminal modes for the handlers.
void SaveShellModes();
// Empties the wake pipe.
void DrainWakePipe();
