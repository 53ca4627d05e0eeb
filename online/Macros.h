#pragma once
// The Alt-letter macro keys and their file.
#include <cstdint>

#include "platform/CountedString.h"

#pragma pack(push, 1)
struct MacroKey {
  uint8_t Key;            // scan code of the Alt letter; 0 = no key
  CountedString<50> Text; // what is sent
};
#pragma pack(pop)
static_assert(sizeof(MacroKey) == 52);

constexpr int MacroCount = 10;
extern MacroKey MacroTable[MacroCount];

// Reads the macro file that belongs to SettingsFileName.
void LoadMacros();
// Main-menu choice 6.
void EditMacros();
