#pragma once
// The help menu and its five topic files, shown in the report viewer.
#include "toolkit/Menu.h"

extern MenuSpec HelpMenu;

// Fills HelpMenu; called once while the main screen is built.
void FillHelpMenu();
// Runs the help menu until Esc and returns with the caller's screen restored.
// Also sets up ViewerWindow for the help texts (the settings stay there).
void ShowHelpMenu();
