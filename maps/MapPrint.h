#pragma once
// Printing the map screen through the print program.
#include <string>

// "L:1 P:5 R:L D:H W:8.00 H:10.50 F:Y V:\KRL\SYSTEM\" from PrinterDef.
std::string PrintParameters();
// The P key of the end-of-map prompt.
void PrintMapScreen();
