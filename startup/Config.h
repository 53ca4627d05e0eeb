#pragma once
// The settings record, its file and the scrambling of its secret texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/CountedString.h"

constexpr size_t ConfigSize = 1193;

// Stored on disk byte for byte as it lies here. Flags are kept as bytes (0 or
// 1) because the file may hold anything.
#pragma pack(push, 1)
struct ConfigRecord {
  uint16_t ComPort;
  uint16_t Baud;
  char Parity;
  uint8_t DataBits;
  uint8_t StopBits;
  uint8_t LocalEcho;
  CountedString<255> ModemInit;
  CountedString<255> ModemHangup;
  CountedString<15> DialCommand;
  CountedString<1> PulseTone;
  CountedString<15> DialPrefix;
  CountedString<20> ServiceNumber; // scrambled
  CountedString<20> Reserved;
  CountedString<15> DialSuffix;
  CountedString<1> PrinterPort;
  uint8_t PrintAll;
  uint8_t Graphics;
  CountedString<3> Version;
  uint8_t UseDecoder;
  CountedString<255> DecoderPath;
  CountedString<255> DecoderCommand;
  uint8_t AutoLogon;
  CountedString<12> AccessCode; // scrambled
  CountedString<12> Password;   // scrambled
  CountedString<3> ScreenWidth;
  CountedString<3> LinesPerPage;
  uint8_t DecodedWx;
  CountedString<7> TailNumber; // scrambled
  uint8_t Spare[16];
};
#pragma pack(pop)

static_assert(sizeof(ConfigRecord) == ConfigSize);
static_assert(offsetof(ConfigRecord, ComPort) == 0);
static_assert(offsetof(ConfigRecord, Baud) == 2);
static_assert(offsetof(ConfigRecord, Parity) == 4);
static_assert(offsetof(ConfigRecord, DataBits) == 5);
static_assert(offsetof(ConfigRecord, StopBits) == 6);
static_assert(offsetof(ConfigRecord, LocalEcho) == 7);
static_assert(offsetof(ConfigRecord, ModemInit) == 8);
static_assert(offsetof(ConfigRecord, ModemHangup) == 264);
static_assert(offsetof(ConfigRecord, DialCommand) == 520);
static_assert(offsetof(ConfigRecord, PulseTone) == 536);
static_assert(offsetof(ConfigRecord, DialPrefix) == 538);
static_assert(offsetof(ConfigRecord, ServiceNumber) == 554);
static_assert(offsetof(ConfigRecord, Reserved) == 575);
static_assert(offsetof(ConfigRecord, DialSuffix) == 596);
static_assert(offsetof(ConfigRecord, PrinterPort) == 612);
static_assert(offsetof(ConfigRecord, PrintAll) == 614);
static_assert(offsetof(ConfigRecord, Graphics) == 615);
static_assert(offsetof(ConfigRecord, Version) == 616);
static_assert(offsetof(ConfigRecord, UseDecoder) == 620);
static_assert(offsetof(ConfigRecord, DecoderPath) == 621);
static_assert(offsetof(ConfigRecord, DecoderCommand) == 877);
static_assert(offsetof(ConfigRecord, AutoLogon) == 1133);
static_assert(offsetof(ConfigRecord, AccessCode) == 1134);
static_assert(offsetof(ConfigRecord, Password) == 1147);
static_assert(offsetof(ConfigRecord, ScreenWidth) == 1160);
static_assert(offsetof(ConfigRecord, LinesPerPage) == 1164);
static_assert(offsetof(ConfigRecord, DecodedWx) == 1168);
static_assert(offsetof(ConfigRecord, TailNumber) == 1169);
static_assert(offsetof(ConfigRecord, Spare) == 1177);

extern ConfigRecord Config;

// The service's number a fresh settings file dials; the pilot changes it in
// the parameters editor.
constexpr std::string_view DefaultServiceNumber = "1-800-555-0100";
// The version every start writes into Config.Version.
constexpr std::string_view ProgramVersion = "2.2";
// The letter the title shows after it: this program is release 2.2b.
constexpr char ProgramRevision = 'b';

// Puts every default into Config, which must be all zero beforehand.
void DefaultSettings();

// Reads Config from SettingsFileName, creating or repairing the file, and
// sets SettingsLoaded and EgaVgaPresent. Returns false only when the file
// can be neither opened nor created; error then names the file and reason.
bool LoadSettings(std::string& error);

// Replaces the settings file with Config. No message on failure (the
// settings stay in memory); the result is for tests.
bool SaveSettings();

// Trimmed text with every code c replaced by (K - c) mod 256; its own inverse.
std::string ScrambleText(std::string_view text);
std::string UnscrambleText(std::string_view text);
