#pragma once
// The console layer: a viewport ("text window") on the text screen, a current
// attribute and a cursor; text written here wraps and scrolls inside the
// viewport. Coordinates are 1-based and relative to the viewport unless said.
#include <cstdint>
#include <string_view>

struct ConsoleState {
  int WinLeft = 1, WinTop = 1, WinRight = 80, WinBottom = 25; // screen coords
  uint8_t TextAttr = 0x07;
  bool DirectVideo = true; // false: writes go cell by cell through the "BIOS"
  bool CheckSnow = false;
  bool CheckBreak = true;
};

ConsoleState& Console();

// Sets the viewport; an impossible rectangle is ignored.
void Window(int left, int top, int right, int bottom);
void ClrScr();             // clears the viewport with the current attribute, cursor home
void ClrEol();             // clears from the cursor to the viewport's right edge
void GotoXY(int x, int y); // ignored outside the viewport
int WhereX();
int WhereY();
void TextColor(uint8_t color);      // low nibble plus blink (bit 7 or color > 15)
void TextBackground(uint8_t color); // bits 4-6
// Writes at the cursor; CR, LF, BS and BEL act as the DOS console does,
// other bytes are shown as they are.
void Write(std::string_view text);
void WriteChar(uint8_t ch);
// Text without control codes, as Write puts it, a row's piece at a time.
void WritePlain(std::string_view text);
void WriteLn(std::string_view text = {});

// BIOS-style cell access at the cursor's screen position (interrupt 10h
// functions 8 and 9): no cursor movement.
void BiosReadCell(uint8_t& ch, uint8_t& attr);
void BiosWriteCell(uint8_t ch, uint8_t attr);

// Resets the console to its power-on state (tests).
void ResetConsole();
