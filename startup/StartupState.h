#pragma once
// The program-wide state set up at start and kept to the end.
#include <cstdint>
#include <string>

#include "platform/Dos.h"
#include "toolkit/Windows.h"

extern std::string SettingsFileName; // at most 20 characters
extern std::string LogFileName;      // at most 20 characters
// Which main-menu choices may be used; 0 is leaving with Esc.
extern bool OptionAvailable[9];
extern bool ForceGraphics;     // /G: stored maps without a detected adapter
extern uint16_t SavedTextMode; // mode left by InitScreen; set again at exit
extern uint8_t SavedTextAttr;
extern DosFile PrinterFile;
extern bool SettingsLoaded; // the settings file existed and was read whole
extern bool EgaVgaPresent;  // EGA, VGA or 3270 PC adapter detected
// The program's one window stack.
extern WindowStack ProgramStack;

// Everything above back to its state before the first start.
void ResetStartupState();
// The whole start-up layer as a fresh test finds it: the above, the
// settings record, the main menu's state and actions, the port calls (tests).
void ResetStartup();
