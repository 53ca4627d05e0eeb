/*
 * Keeps the PC keyboard buffer, a queue of codes that front-ends and tests fill and the programs
 * drain. KeyPressed first acts on a pending break, then gives the front-end one non-blocking
 * chance to deliver input. ReadKey takes idle turns until a code is waiting. An extended key takes
 * two entries, 0 and then its scan code, and TakeKey skips over such pairs.
 */
#include "platform/Keyboard.h"

#include <deque>

#include "platform/Break.h"
#include "platform/Frontend.h"
#include "platform/Idle.h"

namespace {
struct KeyboardState {
  std::deque<uint8_t> Codes;
};
KeyboardState TheKeyboard;

// Alt-letter scan codes, a to z.
constexpr uint8_t AltScans[26] = {
    Scan::AltA, Scan::AltB, Scan::AltC, Scan::AltD, Scan::AltE, Scan::AltF, Scan::AltG,
    Scan::AltH, Scan::AltI, Scan::AltJ, Scan::AltK, Scan::AltL, Scan::AltM, Scan::AltN,
    Scan::AltO, Scan::AltP, Scan::AltQ, Scan::AltR, Scan::AltS, Scan::AltT, Scan::AltU,
    Scan::AltV, Scan::AltW, Scan::AltX, Scan::AltY, Scan::AltZ};
} // namespace

bool KeyPressed() {
  ActOnBreak();
  if (TheKeyboard.Codes.empty()) {
    // A loop that keeps asking while busy shows its output every few ms.
    PresentScreenIfDue();
    // A zero wait, so the front-end can push waiting input without blocking the caller.
    CurrentFrontend().WaitInput(0, nullptr, 0);
  }
  return !TheKeyboard.Codes.empty();
}

uint8_t ReadKey() {
  while (!KeyPressed())
    IdleUntil(NoDeadline);
  // One code per call: an extended key takes two calls, 0 and then the scan code.
  const uint8_t code = TheKeyboard.Codes.front();
  TheKeyboard.Codes.pop_front();
  return code;
}

void PushKey(uint8_t code) {
  TheKeyboard.Codes.push_back(code);
}

void PushExtendedKey(uint8_t scan) {
  TheKeyboard.Codes.push_back(0);
  TheKeyboard.Codes.push_back(scan);
}

bool TakeKey(uint8_t code) {
  auto& codes = TheKeyboard.Codes;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == 0) {
      ++i; // an extended key's scan code is no key of its own
      continue;
    }
    if (codes[i] == code) {
      codes.erase(codes.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

void ClearKeyboard() {
  TheKeyboard = KeyboardState{};
}

uint8_t AltLetterScan(char letter) {
  // Upper and lower case give the same Alt scan code.
  if (letter >= 'a' && letter <= 'z') return AltScans[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return AltScans[letter - 'A'];
  return 0;
}
