#pragma once
// Printing a picture on the host: the machine's print queue, or a print
// program the host settings name. Neither uses a shell.
#include <string>
#include <vector>

// True when the host has lp and a print queue to send to.
bool HostPrintQueueAvailable();
// Sends a PNG file to the default print queue through lp, fitted to a page
// of widthIn x heightIn inches (0 or less: the queue's own page). 0 when lp
// took it.
int PrintImageFile(const std::string& hostPng, double widthIn, double heightIn);
// Runs a host program (looked up on PATH when it has no slash) with args, in
// the current DOS directory's folder, its output discarded. Returns the DOS
// error code of the start (0 ran, 2 not found, 5 not permitted, 8 failed);
// the program's own exit code goes to *exitCode.
int RunHostProgram(const std::string& program, const std::vector<std::string>& args, int* exitCode);
