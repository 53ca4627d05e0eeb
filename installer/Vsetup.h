#pragma once
// The installer between the host set-up and the host clean-up, callable
// headless from tests.
#include <string>

#include "platform/HostSettings.h"

// Runs the installer on the PC as the host settings describe it; returns
// the exit code (always 0).
int RunVsetup();

// Drives A: and B: are the folder holding the running program (the install
// set), C: is the user's home folder.
HostDefaults VsetupHostDefaults();

// Texts for --help and --version.
std::string VsetupUsageText();
std::string VsetupVersionText();
