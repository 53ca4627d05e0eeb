#pragma once
// The PC keyboard buffer. An ordinary key is one code; an extended key is 0
// followed by its scan code (F1 = 59 .. F10 = 68, Alt-F1 = 104, Home 71,
// Up 72, PgUp 73, Left 75, Right 77, End 79, Down 80, PgDn 81, Ins 82, Del 83,
// Shift-Tab 15, Ctrl-End 117, Alt-letters their scan codes).
#include <cstdint>

namespace Scan {
constexpr uint8_t ShiftTab = 15, AltQ = 16, AltW = 17, AltE = 18, AltR = 19, AltT = 20, AltY = 21,
                  AltU = 22, AltI = 23, AltO = 24, AltP = 25, AltA = 30, AltS = 31, AltD = 32,
                  AltF = 33, AltG = 34, AltH = 35, AltJ = 36, AltK = 37, AltL = 38, AltZ = 44,
                  AltX = 45, AltC = 46, AltV = 47, AltB = 48, AltN = 49, AltM = 50, F1 = 59,
                  F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68,
                  Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                  PgDn = 81, Ins = 82, Del = 83, AltF1 = 104, CtrlEnd = 117;
}

// True when a code is waiting. Gives the front-end one chance to deliver
// input but never blocks.
bool KeyPressed();
// Next code; sleeps in Idle() until one arrives.
uint8_t ReadKey();
// Front-ends and tests put keys here.
void PushKey(uint8_t code);
void PushExtendedKey(uint8_t scan);
void ClearKeyboard();
// Scan code for Alt plus a letter (a-z or A-Z), 0 for anything else.
uint8_t AltLetterScan(char letter);
