#pragma once
// The main screen, its contact box, the modem pop-up and the title screen.
#include <string>

#include "toolkit/Windows.h"

extern WindowSpec MainScreenWindow, ContactWindow, InitModemWindow;

// The supplier's lines in the contact box.
extern const char* const ContactLines[4];

// Loads the settings and draws the main screen. Returns false only when the
// settings file can be neither opened nor created (error says why).
bool BuildScreens(std::string& error);

// Clears the whole screen and writes the title bar and the status lines;
// used when the online session or the maps browser take over the screen.
void ShowTitleScreen();
