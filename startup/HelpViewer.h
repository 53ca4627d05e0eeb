#pragma once
// The help menu and its five topic files.
#include "toolkit/Menu.h"

extern MenuSpec HelpMenu;

// Fills HelpMenu; called once while the main screen is built.
void FillHelpMenu();
void ShowHelpMenu();
