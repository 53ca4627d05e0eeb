#pragma once
// Small text, number, date and file helpers shared by both programs.
// Strings are CP437 bytes.
#include <cstdint>
#include <string>
#include <string_view>

// Result of the last file operation, 0 for success.
extern uint16_t IoCode;

std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);
std::string Center(std::string_view s);
std::string PadLeft(std::string_view s, int width, char fill);
std::string PadRight(std::string_view s, int width, char fill);
std::string UpperCase(std::string_view s);
std::string ReplaceBlanks(std::string_view s, char with);
void RemoveBlanks(std::string& s); // in place, up to 80 characters

std::string ByteToStr(uint8_t b);
std::string LongToStr(int32_t v);
std::string YesNo(bool b);
bool IsYes(std::string_view s);
uint8_t StrToByte(std::string_view s);
uint16_t StrToInt(std::string_view s);
int32_t StrToLong(std::string_view s);
uint16_t HexToWord(std::string_view s);

std::string DateStr(); // MM/DD/YYYY
std::string TimeStr(); // HH:MM:SS

bool IsPrintable(uint8_t c);
bool FileExists(std::string_view name);
bool DeleteFile(std::string_view name);

// Waits duration hundredths, watching the keyboard; Esc sets escaped.
void Wait(int32_t duration, uint8_t stopOnAnyKey, bool& escaped);
