#pragma once
// The main menu: the loop every activity of the program is entered from.
#include <cstdint>
#include <string_view>

#include "toolkit/Menu.h"

extern MenuSpec MainMenu;
extern WindowSpec AboutWindow;
extern uint16_t LastMenuChoice; // entry under the bar when the menu is shown
extern uint8_t MainMenuOpen;    // the menu's window is already on screen

// What the choices enter; a test puts its own in place to see the dispatch.
struct MenuActions {
  void (*GoOnline)();
  void (*ReviewLastSession)();
  void (*BrowseStoredMaps)();
  bool (*BuildParametersForm)(); // false: no memory for the form
  void (*EditCommParameters)();
  void (*EditMacros)();
  void (*ShowHelpMenu)();
};
extern MenuActions MainMenuActions;
// Back to the program's own entries.
void ResetMainMenuActions();

// Fills MainMenu; called while the main screen is built.
// The look the program's menus share: white box, blue bar, Alt-I for the
// about box through MainMenuKeys.
MenuSpec ProgramMenu(uint16_t left, uint16_t top, uint16_t width, uint16_t height,
                     std::string_view title);
void FillMainMenu();
// Runs the menu until the pilot leaves; returns with its window closed.
void RunMainMenu();
// Key handler of the main and help menus: Alt-I shows the about box.
bool MainMenuKeys(char& key, char& scan, uint8_t index, uint8_t menuId, int selected);
void ShowAbout();
// LastMenuChoice and MainMenuOpen back to their start values (tests).
void ResetMainMenuState();
