#pragma once
// The Alt-letter macro keys and their file.
#include <cstdint>
#include <string>

#include "platform/CountedString.h"
#include "toolkit/Form.h"

#pragma pack(push, 1)
struct MacroKey {
  uint8_t Key;            // scan code of the Alt letter; 0 = no key
  CountedString<50> Text; // what is sent
};
#pragma pack(pop)
static_assert(sizeof(MacroKey) == 52);
static_assert(offsetof(MacroKey, Key) == 0);
static_assert(offsetof(MacroKey, Text) == 1);

constexpr int MacroCount = 10;
constexpr size_t MacroFileSize = 520;
extern MacroKey MacroTable[MacroCount];
static_assert(sizeof(MacroTable) == MacroFileSize);

// The scan code of an upper-case letter A..Z, 0 for anything else.
uint8_t LetterToScan(char letter);
// The letter whose scan code it is; a blank for 0 or any other code.
char ScanToLetter(uint8_t scan);

// SettingsFileName with everything from its first "." replaced by ".MAC".
std::string MacroFileName();

// Reads the macro file that belongs to SettingsFileName.
void LoadMacros();
// Main-menu choice 6.
void EditMacros();
// Sends every macro whose key is the scan code, in table order.
void SendMacro(uint8_t code);

// Where the editor's form comes from; nullptr stands for memory that cannot
// be had (tests put their own in place).
extern FormSpec* (*NewMacroForm)();
FormSpec* NewMacroFormFromHeap();
