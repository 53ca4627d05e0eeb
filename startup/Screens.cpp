/*
 * Prepares the main screen once settings are loaded. BuildScreens reads the settings file, resets
 * the modem and decoder flags, and records the console's text attribute and mode. It then fills
 * the window specs and both menus, empties the window stack, opens the main window and the contact
 * box, and writes the contact lines into the box. A port table is loaded last, and only when its
 * file exists. ShowTitleScreen instead repaints the whole 80 by 25 screen with a title bar and the
 * status line.
 */
#include "startup/Screens.h"

#include "online/Modem.h"
#include "online/Online.h"
#include "online/SerialPort.h"
#include "platform/Console.h"
#include "platform/TextScreen.h"
#include "startup/Config.h"
#include "startup/HelpViewer.h"
#include "startup/MainMenu.h"
#include "startup/ParamsEditor.h"
#include "startup/StartupState.h"
#include "toolkit/TextUtil.h"

WindowSpec MainScreenWindow, ContactWindow, InitModemWindow;

const char* const ContactLines[4] = {
    "Korell Avionics Software",
    "1400 Meridian Field Road",
    "Cedar Hollow, Kansas",
    "Phone (316) 555-0123",
};

namespace {

constexpr const char* SupportNotice = "For Support Call Korell Avionics Software at (316) 555-0142";

// The title includes Config.Version, so this must run after BuildScreens assigns ProgramVersion to
// it.
void FillMainScreenWindow() {
  MainScreenWindow = {.Left = 1,
                      .Top = 1,
                      .Width = 78,
                      .Height = 23,
                      .FrameBack = Palette[Blue],
                      .Back = Palette[LightGray],
                      .Fore = Palette[White],
                      .Pattern = 1,
                      .Title =
                          "Korell \xC4\xC4 SPECIAL RECORDER VERSION \xC4 Veltrano (tm)   Ver " +
                          Config.Version.Str() + ProgramRevision,
                      .Footer = SupportNotice};
}

// The contact box and the modem pop-up differ only in place, size and title.
void FillBox(WindowSpec& w, int left, int top, int height, const char* title) {
  w = {.Left = static_cast<uint16_t>(left),
       .Top = static_cast<uint16_t>(top),
       .Width = 31,
       .Height = static_cast<uint16_t>(height),
       .FrameBack = Palette[White],
       .Back = Palette[White],
       .Fore = Palette[Black],
       .Shadow = 1,
       .Title = title};
}

} // namespace

bool BuildScreens(std::string& error) {
  // Cleared first so the flag reflects only this load.
  SettingsLoaded = false;
  if (!LoadSettings(error)) return false;
  // Overwrites whatever version the settings file held, so the title shows the running program's
  // version.
  Config.Version = ProgramVersion;
  ModemReady = false;
  DecoderRequired = false;
  SavedTextAttr = Console().TextAttr;
  SavedTextMode = CurrentTextMode();

  FillMainScreenWindow();
  FillBox(ContactWindow, 45, 5, 4, "SPECIAL RECORDER");
  FillBox(InitModemWindow, 20, 15, 2, "Initializing Modem");
  FillMainMenu();
  FillHelpMenu();

  // The stack goes back to a count of 1, with every saved screen dropped, before the first window
  // opens.
  ProgramStack.Count = 1;
  for (auto& saved : ProgramStack.Saved)
    saved.reset();

  OpenWindow(MainScreenWindow, 0, ProgramStack);
  OpenWindow(ContactWindow, 0, ProgramStack);
  TextColor(0); // raw black, whatever the palette says
  for (int row = 1; row <= 4; ++row) {
    GotoXY(2, row);
    Write(ContactLines[row - 1]);
  }

  if (FileExists("VELTRANO.MOD")) LoadPortTable("VELTRANO.MOD");
  return true;
}

void ShowTitleScreen() {
  Window(1, 1, 80, 25);
  ClrScr();
  TextColor(Palette[Black]);
  TextBackground(Palette[White]);
  GotoXY(1, 1);
  ClrEol();
  GotoXY(2, 1);
  Write("Korell");
  GotoXY(28, 1);
  Write("SPECIAL RECORDER VERSION");
  GotoXY(56, 1);
  Write("Veltrano (tm)   Ver " + Config.Version.Str() + "b");
  DrawStatusLine(false, true);
}
