#pragma once
// Framed menus with a selection bar, hot keys and a caller's key handler.
#include <array>
#include <cstdint>
#include <string>

#include "toolkit/Windows.h"

constexpr int MaxMenuItems = 75;

// A framed menu; like WindowSpec, filled with a designated initialiser that
// states only what differs from the defaults.
struct MenuSpec {
  uint16_t Left = 1, Top = 1, Width = 1, Height = 1;
  uint16_t Columns = 1;
  uint8_t FrameBack = 0, Back = 0, Fore = 7, BarFore = 0;
  uint8_t TitleAlign = 3;
  std::string Title = {};
  uint8_t Shadow = 0, FrameStyle = 1;
  uint16_t Count = 0;
  char HotKeys[MaxMenuItems + 1] = {};                  // [1..75]
  std::array<std::string, MaxMenuItems + 1> Items = {}; // [1..75]
  uint8_t MenuId = 0;
  char HandlerKeys[9] = {};  // [1..8]
  char HandlerScans[9] = {}; // [1..8]
  uint8_t ExtraLines = 0;
  std::string Lines[3] = {"", "", ""};
};

// Returns true when it handled the key; may change the two codes.
using MenuKeyHandler = bool (*)(char& key, char& scan, uint8_t index, uint8_t menuId, int selected);

int RunMenu(const MenuSpec& m, int& selected, uint8_t noWindow, WindowStack& stack,
            MenuKeyHandler handler);
void CloseMenu(const MenuSpec& m, WindowStack& stack);
