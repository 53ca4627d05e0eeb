#pragma once
// Framed pop-up windows on a LIFO stack, the palette, message boxes and the
// small keyboard, cursor, sound and clock services they need.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/CountedString.h"

enum StdColor : uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGray,
  DarkGray,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White
};
constexpr uint8_t Blink = 128;

extern uint8_t Palette[16];
extern uint16_t VideoSeg;
extern bool DirectVideo;

// A framed window. The defaults are the usual look (single frame, centred
// title, no shadow, plain interior, black shadow under every palette), so a
// designated initialiser states only what differs; colours come from Palette
// when the window is filled.
struct WindowSpec {
  uint16_t Left = 1, Top = 1, Width = 1, Height = 1;
  uint8_t FrameBack = 0, Back = 0, Fore = 7;
  uint8_t Shadow = 0, Pattern = 0, ShadowBack = 0;
  uint8_t FrameStyle = 1;
  uint8_t TitleAlign = 3;
  std::string Title = {}; // up to 80
  uint8_t ExtraLines = 0; // 0..4
  // (spelt out: GCC 12 rejects assigning a designated initialiser when an
  // array member says only "= {}")
  std::string Lines[3] = {"", "", ""}; // up to 80 each
  std::string Footer = {};             // up to 80
};

struct WindowStack {
  uint16_t Count = 1;
  std::unique_ptr<uint16_t[]> Saved[17]; // [1..16]; char*256 + attr per cell
  uint16_t ViewLeft[16] = {}, ViewTop[16] = {}, ViewRight[16] = {}, ViewBottom[16] = {};
  uint16_t ViewHeight[16] = {};
  uint16_t ViewFore[16] = {}, ViewBack[16] = {};
  // Opens refused past level 15; their matching closes do nothing.
  uint16_t Refused = 0;
};

// Built-in windows, filled by InitScreen.
extern WindowSpec ErrorWindow, MessageWindow, ViewerWindow;

// Which clock TimeStamp follows: VELTRAN counts from the start of the month,
// VSETUP from midnight.
enum class TimeStampBase { Month, Midnight };
void SetTimeStampBase(TimeStampBase base);

void InitScreen();
// Every toolkit setting and record back to its state before the program
// starts: palette, direct video, built-in windows, form variant, time-stamp
// base, I/O code, viewer counts (tests).
void ResetToolkit();
void SetPalette(uint8_t mode);
void PutText(uint16_t col0, uint16_t row1, std::string_view text);
void GetCell(uint16_t col0, uint16_t row1, uint8_t& ch, uint8_t& attr);
void SaveScreen();
void RestoreScreen();
// Does nothing when skip is non-zero (the window is already open).
void OpenWindow(const WindowSpec& w, uint8_t skip, WindowStack& stack);
void CloseWindow(const WindowSpec& w, WindowStack& stack);
void ActivateTopWindow(WindowStack& stack);
void ErrorBox(std::string_view text, uint8_t beep, int32_t timeout, WindowStack& stack);
void MessageBox(std::string_view text, uint8_t beep, WindowStack& stack);
void FlushKeys();
void Beep();
void SetCursorShape(uint8_t start, uint8_t end);
void CursorOn(bool on);
int32_t TimeStamp();
