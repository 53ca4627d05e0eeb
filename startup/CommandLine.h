#pragma once
// The switches of the command line: /O digits, NOREG, /P=name, /G.
#include <string_view>
#include <vector>

// Applies each parameter in turn to OptionAvailable, SettingsFileName,
// LogFileName and ForceGraphics.
void ReadCommandLine(const std::vector<std::string_view>& params);
// The same for main()'s arguments (the program name is skipped).
void ReadCommandLine(int argc, char** argv);
