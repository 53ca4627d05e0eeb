#pragma once
// The kinds of host line behind the COM ports (inside the platform only).
#include <memory>
#include <string>
#include <string_view>
#include <termios.h>
#include <vector>

#include "platform/SerialLine.h"

// A serial device: raw termios, exclusive, lock file, carrier from the
// modem lines, settings restored when closed.
std::unique_ptr<SerialLine> OpenTtyLine(const std::string& path, std::string& error);
// The speed, parity, data and stop bits of the settings put into t; false
// when the device cannot have them.
bool LineTermios(const LineSettings& settings, termios& t);
// A TCP endpoint, with the telnet COM-PORT option when the far side offers it.
std::unique_ptr<SerialLine> OpenTcpLine(const std::string& host, const std::string& port,
                                        std::string& error);
// A program on a socket pair, started without a shell.
std::unique_ptr<SerialLine> OpenExecLine(const std::vector<std::string>& argv, std::string& error);
// veltran-sim from the folder of the running program.
std::unique_ptr<SerialLine> OpenSimLine(std::string& error);

// "host:port" or "[v6 address]:port"; false when either part is missing.
bool SplitHostPort(std::string_view text, std::string& host, std::string& port);
// Words separated by blanks (no quoting: no shell is involved).
std::vector<std::string> SplitArguments(std::string_view text);
