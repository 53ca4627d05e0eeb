#pragma once
// Answers the service's logon prompts from the settings, then sends once the
// keystrokes that put decoded weather on the service's main menu.
#include <string>

// State of one terminal run: the prompts are still watched; the
// decoded-weather keystrokes have not gone out yet.
extern bool AutoLogonActive;
extern bool DecodedWxPending;

// Called after every character the terminal reads; true when it sent
// anything (the decoded-weather keys' sender reads and shows what arrives).
bool AutoLogonStep();
// Whether AutoLogonStep may act right after ch: the last character of a
// prompt while they are watched, any while the decoded-weather keys are due.
bool AutoLogonWatches(uint8_t ch);

// The decoded-weather keystrokes for a tail number, as a modem command string.
std::string DecodedWxKeys(const std::string& tailNumber);
