/*
 * Runs the whole program in a fixed order: break handler, subsystems, state reset, command line,
 * macro table, screens, printer, macros, port and modem, main menu, shutdown. Port work goes
 * through the StartupPortCalls table, which starts as the serial layer's own entries and is put
 * back by ResetStartupPortCalls. If the screens cannot be built, the run ends with exit code 1 and
 * a message on stderr; otherwise it returns 0 after shutdown.
 */
#include "startup/Veltran.h"

#include <cstdio>
#include <cstdlib>

#include "maps/MapState.h"
#include "online/Macros.h"
#include "online/Modem.h"
#include "online/SerialPort.h"
#include "platform/Break.h"
#include "platform/Frontend.h"
#include "platform/HostSettings.h"
#include "platform/SerialKit.h"
#include "platform/TextScreen.h"
#include "startup/CommandLine.h"
#include "startup/Config.h"
#include "startup/MainMenu.h"
#include "startup/Screens.h"
#include "startup/StartupState.h"
#include "toolkit/TextUtil.h"
#include "toolkit/Windows.h"

constexpr PortCalls SerialLayerCalls{OpenPort, InitModem, ClosePort};
PortCalls StartupPortCalls = SerialLayerCalls;

void ResetStartupPortCalls() {
  StartupPortCalls = SerialLayerCalls;
}

namespace {

void StartSubsystems() {
  SetTimeStampBase(TimeStampBase::Month);
  InitScreen();
  // The serial kit and the graphics library need no start of their own here:
  // the kit is installed per port and the adapter is detected on demand.
  InitMapState();
  InitSerialLayer();
}

void ClearMacroTable() {
  for (MacroKey& m : MacroTable) {
    m.Key = 0;
    m.Text.Len = 0;
  }
}

void OpenPrinter() {
  std::string device = "LPT" + Trim(Config.PrinterPort.Str());
  if (PrinterFile.Open(device, DosFile::Write) != 0)
    ErrorBox("Selected Printer Not Available", 1, 1000, ProgramStack);
}

// As in the editor's reopen, PortNotOpen counts as success and the modem is still initialised; any
// other status shows an error and leaves the modem alone.
void OpenPortAndModem() {
  uint16_t status = StartupPortCalls.OpenPort(Config.ComPort, Config.Baud, Config.Parity,
                                              Config.DataBits, Config.StopBits);
  if (status != KitStatus::Done && status != KitStatus::PortNotOpen)
    ErrorBox("Unable to Open Com Port Selected", 1, 1000, ProgramStack);
  else
    StartupPortCalls.InitModem(10, 3);
}

// Windows close in reverse of their opening order, contact box before main screen, and the text
// mode saved at build time is set back last.
void Shutdown() {
  StartupPortCalls.ClosePort(Config.ComPort);
  KitShutdown();
  CloseWindow(ContactWindow, ProgramStack);
  CloseWindow(MainScreenWindow, ProgramStack);
  PrinterFile.Close();
  SetTextMode(static_cast<uint8_t>(SavedTextMode));
}

// Ctrl-C where the break check is on ends the program as its end does:
// port and printer closed, terminal handed back.
void EndOnBreak() {
  StartupPortCalls.ClosePort(Config.ComPort);
  PrinterFile.Close();
  RestoreTerminal();
  std::exit(BreakExitCode);
}

} // namespace

int RunVeltran(int argc, char** argv) {
  SetBreakHandler(EndOnBreak);
  StartSubsystems();
  // Defaults are put back before the command line is read, so anything ReadCommandLine sets
  // survives.
  ResetStartupState();
  ResetMainMenuState();
  ReadCommandLine(argc, argv);
  ClearMacroTable();
  std::string error;
  if (!BuildScreens(error)) {
    // The terminal is handed back before the message is printed.
    RestoreTerminal();
    std::fprintf(stderr, "veltran: %s\n", error.c_str());
    return 1;
  }
  OpenPrinter();
  LoadMacros();
  // The port is opened only when the settings file existed and was read whole.
  if (SettingsLoaded) OpenPortAndModem();
  RunMainMenu();
  Shutdown();
  return 0;
}

std::string UsageText() {
  return "Usage: veltran [/O<digits>] [NOREG] [/P=<name>] [/G]\n"
         "\n"
         "  /O<digits>  only the listed main-menu choices (1 2 3 5 6 7) can be used;\n"
         "              the digit 0 allows leaving the program with Esc\n"
         "  NOREG       the communication parameters (choice 5) cannot be used\n"
         "  /P=<name>   settings <name>.DEF, capture log <name>.LOG, macros <name>.MAC\n"
         "  /G          stored maps (choice 3) even without a detected EGA or VGA\n"
         "  --help      show this text\n"
         "  --version   show the program's version\n"
         "\n"
         "Switches are matched without regard to case. Settings live in VELTRANO.DEF\n"
         "(readable by its owner only); a fresh one dials the service at " +
         std::string(DefaultServiceNumber) +
         ",\n"
         "which \"5. Communication Parameters\" changes.\n"
         "\n"
         "Host settings:\n" +
         HostSettingsHelp();
}

// The program's own release, then the product's version.
std::string VersionText() {
  return "veltran " + std::string(ProgramVersion) + ProgramRevision +
         " (VELTRAN " VELTRAN_VERSION ")\n";
}
