#pragma once
// The installation's eight-character identification, which the terminal
// announces to the service and whose characters 4 to 8 start each history
// line. It lives in VELTRANO.ID in the program's folder: the first line's
// first eight characters (padded with blanks). A missing or empty file gets
// "VLT" and five random digits, written on first use.
#include <string>

constexpr const char* InstallationIdFile = "VELTRANO.ID";

// Eight characters; read once per program run.
std::string InstallationId();
// Forgets the text read (tests).
void ResetInstallationId();
