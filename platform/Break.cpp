/*
 * A signal only sets a flag; a later poll clears it and runs the handler or the default exit.
 */
#include "platform/Break.h"

#include <csignal>
#include <cstdlib>

#include "platform/Console.h"
#include "platform/Frontend.h"

namespace {
volatile sig_atomic_t BreakNoted = 0;
void (*Handler)() = nullptr;

void DefaultBreak() {
  RestoreTerminal();
  std::exit(BreakExitCode);
}
} // namespace

void NoteBreak() {
  BreakNoted = 1;
}

void ActOnBreak() {
  if (!BreakNoted) return;
  // Cleared even when the break is dropped, so it never fires later.
  BreakNoted = 0;
  if (!Console().CheckBreak) return;
  (Handler ? Handler : DefaultBreak)();
}

void SetBreakHandler(void (*handler)()) {
  Handler = handler;
}
