#pragma once
// The headless front-end: nothing is drawn; keys come from a script; waits run
// on the virtual clock. Tests read Screen() directly.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Puts the whole emulated PC into a fresh state for a test: headless
// front-end, virtual clock at the given moment, empty keyboard, mode 3 screen
// of blanks, power-on console, silent speaker.
void ResetPc(int year = 1991, int month = 1, int day = 5, int hour = 12, int minute = 0,
             int second = 0);

// Scripted keys. A plain string gives its bytes as ordinary keys.
void ScriptKeys(std::string_view keys);
void ScriptExtended(uint8_t scan);
// Delivers the key once the virtual clock has moved on by afterHundredths
// from the moment the previous scripted key was delivered.
void ScriptKeyAfter(long afterHundredths, uint8_t code, uint8_t scan = 0);

// Called at every idle turn of the headless front-end (inspect the screen
// while the program waits).
void SetIdleHook(std::function<void()> hook);
// Idle turns taken since ResetPc.
long IdleTurns();

// When the script is used up and the program has idled this many virtual
// hundredths without input, the run is stuck: the hook below is called (the
// default aborts with a message naming the screen).
void SetStuckLimit(long hundredths);
// Replaces what happens when the run is stuck (tests of the check itself).
void SetStuckHandler(std::function<void()> handler);

// Text of screen row (1-based), columns from..to (1-based, inclusive).
std::string ScreenText(int row, int fromCol = 1, int toCol = 80);
uint8_t ScreenAttr(int col, int row);
uint8_t ScreenChar(int col, int row);
// All 25 rows, one per line, for failure messages.
std::string ScreenDump();

class Frontend;
// A new headless front-end (the default of CurrentFrontend()).
std::unique_ptr<Frontend> MakeHeadlessFrontend();
