#pragma once
// Ctrl-C, the PC's Ctrl-Break. The signal only notes it; the program acts on
// it the next time it looks at the keyboard or waits, as DOS did. With the
// console's break check on, the break handler runs (the program's exit
// steps, then the end of the program with BreakExitCode); with the check off
// (message boxes, questions) the break is dropped.

// The exit code of a program ended by Ctrl-C, as the shell counts it.
constexpr int BreakExitCode = 130;

// From a signal handler: a break happened.
void NoteBreak();
// Runs the handler or drops the break, as the break check says.
void ActOnBreak();
// What a break that ends the program does; the default restores the
// terminal and exits with BreakExitCode. Null puts the default back.
void SetBreakHandler(void (*handler)());
