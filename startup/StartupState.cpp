/*
 * Defines the program-wide start-up variables with their first values. ResetStartupState puts
 * those same values back, closes the printer and empties the window stack. ResetStartup also
 * resets the settings record, the decoder flag, the main menu's state and actions, and the port
 * calls.
 */
#include "startup/StartupState.h"

#include "startup/Config.h"
#include "startup/MainMenu.h"
#include "startup/ParamsEditor.h"
#include "startup/Veltran.h"

std::string SettingsFileName = "VELTRANO.DEF";
std::string LogFileName = "VELTRANO.LOG";
bool OptionAvailable[9] = {true, true, true, true, true, true, true, true, true};
bool ForceGraphics = false;
uint16_t SavedTextMode = 3;
uint8_t SavedTextAttr = 0x07;
DosFile PrinterFile;
bool SettingsLoaded = false;
bool EgaVgaPresent = false;
WindowStack ProgramStack;

void ResetStartupState() {
  SettingsFileName = "VELTRANO.DEF";
  LogFileName = "VELTRANO.LOG";
  for (bool& o : OptionAvailable)
    o = true;
  ForceGraphics = false;
  SavedTextMode = 3;
  SavedTextAttr = 0x07;
  PrinterFile.Close();
  SettingsLoaded = false;
  EgaVgaPresent = false;
  ProgramStack.Count = 1;
  for (auto& s : ProgramStack.Saved)
    s.reset();
}

void ResetStartup() {
  ResetStartupState();
  Config = ConfigRecord{};
  DecoderRequired = false;
  ResetMainMenuState();
  ResetMainMenuActions();
  ResetStartupPortCalls();
}
