#pragma once
// The PC keyboard buffer. An ordinary key is one code; an extended key is 0
// followed by its scan code; Key and Scan name them.
#include <cstdint>

// Ordinary key codes the programs test for. 0 announces an extended key: its
// scan code follows.
namespace Key {
constexpr uint8_t Extended = 0, CtrlC = 3, Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Space = 32;
}

// Scan codes of extended keys.
namespace Scan {
// clang-format off
constexpr uint8_t ShiftTab = 15,
    AltQ = 16, AltW = 17, AltE = 18, AltR = 19, AltT = 20, AltY = 21, AltU = 22, AltI = 23,
    AltO = 24, AltP = 25, AltA = 30, AltS = 31, AltD = 32, AltF = 33, AltG = 34, AltH = 35,
    AltJ = 36, AltK = 37, AltL = 38, AltZ = 44, AltX = 45, AltC = 46, AltV = 47, AltB = 48,
    AltN = 49, AltM = 50,
    F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68,
    Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81,
    Ins = 82, Del = 83,
    ShiftF1 = 84, ShiftF2 = 85, ShiftF3 = 86, ShiftF4 = 87, ShiftF5 = 88, ShiftF6 = 89,
    ShiftF7 = 90, ShiftF8 = 91, ShiftF9 = 92, ShiftF10 = 93,
    CtrlF1 = 94, CtrlF2 = 95, CtrlF3 = 96, CtrlF4 = 97, CtrlF5 = 98, CtrlF6 = 99,
    CtrlF7 = 100, CtrlF8 = 101, CtrlF9 = 102, CtrlF10 = 103,
    AltF1 = 104, AltF2 = 105, AltF3 = 106, AltF4 = 107, AltF5 = 108, AltF6 = 109,
    AltF7 = 110, AltF8 = 111, AltF9 = 112, AltF10 = 113,
    CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118, CtrlHome = 119,
    Alt1 = 120, Alt2 = 121, Alt3 = 122, Alt4 = 123, Alt5 = 124, Alt6 = 125, Alt7 = 126,
    Alt8 = 127, Alt9 = 128, Alt0 = 129, AltMinus = 130, AltEquals = 131,
    CtrlPgUp = 132, F11 = 133, F12 = 134, ShiftF11 = 135, ShiftF12 = 136,
    CtrlF11 = 137, CtrlF12 = 138, AltF11 = 139, AltF12 = 140,
    CtrlUp = 141, CtrlDown = 145, CtrlIns = 146, CtrlDel = 147,
    AltHome = 151, AltUp = 152, AltPgUp = 153, AltLeft = 155, AltRight = 157, AltEnd = 159,
    AltDown = 160, AltPgDn = 161, AltIns = 162, AltDel = 163;
// clang-format on
} // namespace Scan

// True when a code is waiting. Gives the front-end one chance to deliver
// input but never blocks.
bool KeyPressed();
// Next code; sleeps until one arrives.
uint8_t ReadKey();
// Front-ends and tests put keys here.
void PushKey(uint8_t code);
void PushExtendedKey(uint8_t scan);
void ClearKeyboard();
// Takes the first waiting ordinary key equal to code out of the buffer,
// leaving the others in order; false when there is none.
bool TakeKey(uint8_t code);
// Scan code for Alt plus a letter (a-z or A-Z), 0 for anything else.
uint8_t AltLetterScan(char letter);
