#pragma once
// The whole program between the host set-up and the host clean-up, callable
// headless from tests and benchmarks.
#include <string>

// Runs the program on the PC as the host settings describe it; returns the
// exit code (0, or 1 after the fatal stop on the settings file).
int RunVeltran(int argc, char** argv);

// Texts for --help and --version.
std::string UsageText();
std::string VersionText();
