/*
 * Runs the main menu and sends each choice to an entry of MainMenuActions, which a test may
 * replace. Menu positions 1 to 6 stand for choices 1, 2, 3, 5, 6 and 7. ChoiceOf turns a position
 * into its choice, which then indexes both OptionAvailable and the dispatch in RunChoice.
 * LastMenuChoice and MainMenuOpen carry over from one run of the menu to the next, and
 * ResetMainMenuState puts them back. Alt-I reaches ShowAbout through handler slot 1, which
 * MainMenuKeys checks.
 */
#include "startup/MainMenu.h"

#include "maps/MapState.h"
#include "online/Macros.h"
#include "online/Online.h"
#include "online/SerialPort.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "review/Review.h"
#include "startup/HelpViewer.h"
#include "startup/ParamsEditor.h"
#include "startup/StartupState.h"

MenuSpec MainMenu;
WindowSpec AboutWindow;
uint16_t LastMenuChoice = 1;
uint8_t MainMenuOpen = 0;

// The order must match the fields of MenuActions, because the initialisation is positional.
constexpr MenuActions ProgramActions{
    GoOnline,           ReviewLastSession, BrowseStoredMaps, BuildParametersForm,
    EditCommParameters, EditMacros,        ShowHelpMenu};
MenuActions MainMenuActions = ProgramActions;

void ResetMainMenuActions() {
  MainMenuActions = ProgramActions;
}

namespace {

struct Entry {
  char HotKey;
  const char* Text;
};
constexpr Entry Entries[] = {
    {'1', "1. Go OnLine"},
    {'2', "2. Review last DUAT Session"},
    {'3', "3. View Stored Graphics Maps"},
    {'5', "5. Communication Parameters"},
    {'6', "6. Macro Key Definitions"},
    {'7', "7. Help on Using Veltrano"},
};
constexpr int EntryCount = sizeof Entries / sizeof Entries[0];

// The screen numbers the choices 1, 2, 3, 5, 6, 7: the hot key is the choice.
int ChoiceOf(int position) {
  // Position 0 (Esc) gives choice 0, and position 4 gives '5' - '0' = 5.
  return position == 0 ? 0 : Entries[position - 1].HotKey - '0';
}

// The name follows "Author:      " on one row of the box: at most 20 characters.
constexpr const char* AboutAuthor = "Korell Avionics";
constexpr const char* AboutInfo1 = "DUAT session recorder";
constexpr const char* AboutInfo2 = "with in-line weather maps";
constexpr int64_t AboutWaitMs = 6000;

void FillAboutWindow() {
  AboutWindow = {.Left = 4,
                 .Top = 4,
                 .Width = 34,
                 .Height = 7,
                 .FrameBack = Palette[Magenta],
                 .Back = Palette[Blue],
                 .Fore = Palette[Yellow],
                 .Shadow = 1,
                 .Title = "Author/Program Information:"};
}

void PlayChime() {
  static constexpr struct {
    unsigned Hz, Ms;
  } Notes[] = {{1200, 100}, {1500, 100}, {1800, 100}, {1550, 200}};
  for (const auto& n : Notes) {
    Sound(n.Hz);
    Delay(n.Ms);
  }
  NoSound();
}

void RunChoice(int choice) {
  const MenuActions& a = MainMenuActions;
  switch (choice) {
  case 1:
    a.GoOnline();
    break;
  case 2:
    a.ReviewLastSession();
    break;
  case 3:
    // Maps need a detected EGA/VGA adapter or the /G switch.
    if (EgaVgaPresent || ForceGraphics)
      a.BrowseStoredMaps();
    else
      ErrorBox("Must HAVE EGA or VGA Graphics", 1, 0, ProgramStack);
    break;
  case 5:
    // The editor runs only if its form could be built.
    if (a.BuildParametersForm())
      a.EditCommParameters();
    else
      ErrorBox("Not Enough Memory", 1, 1000, ProgramStack);
    break;
  case 6:
    a.EditMacros();
    break;
  case 7:
    a.ShowHelpMenu();
    break;
  default:
    break;
  }
}

} // namespace

MenuSpec ProgramMenu(uint16_t left, uint16_t top, uint16_t width, uint16_t height,
                     std::string_view title) {
  MenuSpec m = {.Left = left,
                .Top = top,
                .Width = width,
                .Height = height,
                .FrameBack = Palette[White],
                .Back = Palette[White],
                .Fore = Palette[Black],
                .BarFore = Palette[Blue],
                .Title = std::string(title),
                .Shadow = 1,
                .FrameStyle = 3};
  // Slot 1 is the only index MainMenuKeys acts on.
  m.HandlerScans[1] = static_cast<char>(Scan::AltI); // the about box
  return m;
}

void FillMainMenu() {
  MenuSpec& m = MainMenu;
  m = ProgramMenu(10, 3, 31, 6, "Main Menu");
  m.Count = EntryCount;
  // Every slot up to MaxMenuItems is written, so slots past the six entries are left with no hot
  // key and no text.
  for (int i = 1; i <= MaxMenuItems; ++i) {
    m.HotKeys[i] = i <= EntryCount ? Entries[i - 1].HotKey : 0;
    m.Items[i] = i <= EntryCount ? Entries[i - 1].Text : "";
  }
  m.ExtraLines = 3;
  m.Lines[0] = "Hit Number, or \x18 \x19 and \x11\xC4\xD9";
  m.Lines[1] = "Press <Esc> to QUIT";
  m.Lines[2] = "";
}

void RunMainMenu() {
  MainMenuOpen = 0;
  // The item text is overwritten in MainMenu itself, so it stays changed until FillMainMenu runs
  // again.
  for (int i = 1; i <= EntryCount; ++i)
    if (!OptionAvailable[ChoiceOf(i)]) MainMenu.Items[i] = "*** not available ***";
  int choice;
  do {
    AbortFlag = false;
    int selected = LastMenuChoice;
    int position = RunMenu(MainMenu, selected, MainMenuOpen, ProgramStack, MainMenuKeys);
    choice = ChoiceOf(position);
    MainMenuOpen = 1;
    // After Esc the bar starts on the first entry the next time.
    LastMenuChoice = position == 0 ? 1 : position;
    // Esc gives choice 0, so OptionAvailable[0] decides whether leaving is allowed. If option 0 is
    // off, Esc only shows "Option Not Available" and the loop goes on.
    if (!OptionAvailable[choice])
      ErrorBox("Option Not Available", 1, 0, ProgramStack);
    else
      RunChoice(choice);
  } while (!(choice == 0 && OptionAvailable[0]));
  CloseMenu(MainMenu, ProgramStack);
}

// Returning true tells the menu the key was handled.
bool MainMenuKeys(char&, char&, uint8_t index, uint8_t, int) {
  if (index != 1) return false;
  ShowAbout();
  return true;
}

void ShowAbout() {
  FillAboutWindow();
  OpenWindow(AboutWindow, 0, ProgramStack);
  GotoXY(2, 2);
  Write("Author:      ");
  TextColor(Palette[White]);
  Write(AboutAuthor);
  TextColor(Palette[Yellow]);
  GotoXY(2, 4);
  Write(AboutInfo1);
  GotoXY(3, 5);
  Write(AboutInfo2);
  GotoXY(6, 7);
  Write("Press any Key to Continue");
  PlayChime();
  // About six seconds or the first key, whichever comes first.
  int64_t start = MonotonicMs();
  // Idles until a key arrives or 6000 ms have passed since the chime ended.
  while (!KeyPressed() && MonotonicMs() - start < AboutWaitMs)
    IdleUntil(start + AboutWaitMs);
  // Discards the key that closed the box, so the menu underneath does not act on it.
  FlushKeys();
  CloseWindow(AboutWindow, ProgramStack);
}

void ResetMainMenuState() {
  LastMenuChoice = 1;
  MainMenuOpen = 0;
}
