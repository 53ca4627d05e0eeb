#pragma once
// The whole program between the host set-up and the host clean-up, callable
// headless from tests and benchmarks.
#include <cstdint>
#include <string>

// Runs the program on the PC as the host settings describe it; returns the
// exit code (0, or 1 after the fatal stop on the settings file).
int RunVeltran(int argc, char** argv);

// The serial layer's entries the start-up and the exit go through; a test
// puts its own in place to choose the port's status and see the calls.
struct PortCalls {
  uint16_t (*OpenPort)(uint16_t port, uint16_t baud, char parity, uint8_t dataBits,
                       uint8_t stopBits);
  void (*InitModem)(int col, int row);
  void (*ClosePort)(uint16_t port);
};
extern PortCalls StartupPortCalls;
// Back to the serial layer's own entries.
void ResetStartupPortCalls();

// Texts for --help and --version.
std::string UsageText();
std::string VersionText();
