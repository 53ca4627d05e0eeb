// Which host line a COM port is, and opening it.
#include "platform/SerialLine.h"

#include "platform/HostLines.h"
#include "platform/HostSettings.h"

namespace {

// Compares only the first prefix.size() characters; substr clamps, so a string shorter than the
// prefix just compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

} // namespace

// Ports outside 1..4 give an empty string. An unset or empty VELTRAN_COMn falls back to the device
// numbered one below the port: port 2 gives /dev/ttyS1.
std::string ComPortSetting(int port) {
  if (port < 1 || port > 4) return {};
  auto& raw = HostSettings().Raw;
  auto it = raw.find("VELTRAN_COM" + std::to_string(port));
  if (it != raw.end() && !it->second.empty()) return it->second;
  return "/dev/ttyS" + std::to_string(port - 1);
}

// Order matters: empty and sim pass first, then the tcp: and exec: forms, and only what is left
// must start with '/'. value[0] is read only after empty has been ruled out.
bool ValidComPortSetting(std::string_view value, std::string& why) {
  if (value.empty() || value == "sim") return true;
  if (StartsWith(value, "tcp:")) {
    std::string host, port;
    if (!SplitHostPort(value.substr(4), host, port)) {
      why = "expected tcp:HOST:PORT";
      return false;
    }
    return true;
  }
  if (StartsWith(value, "exec:")) {
    if (SplitArguments(value.substr(5)).empty()) {
      why = "expected exec:PROGRAM ARGUMENTS...";
      return false;
    }
    return true;
  }
  if (value[0] != '/') {
    why = "expected a device path (/dev/ttyS0), tcp:HOST:PORT, exec:PROGRAM... or sim";
    return false;
  }
  return true;
}

// Validation runs first, so the prefix checks below see only well-formed settings and the second
// SplitHostPort call's result can go unchecked.
std::unique_ptr<SerialLine> OpenSerialLine(const std::string& setting, std::string& error) {
  std::string why;
  if (!ValidComPortSetting(setting, why)) {
    error = setting + ": " + why;
    return nullptr;
  }
  if (setting == "sim") return OpenSimLine(error);
  if (StartsWith(setting, "tcp:")) {
    std::string host, port;
    SplitHostPort(std::string_view(setting).substr(4), host, port);
    return OpenTcpLine(host, port, error);
  }
  if (StartsWith(setting, "exec:"))
    return OpenExecLine(SplitArguments(std::string_view(setting).substr(5)), error);
  return OpenTtyLine(setting, error);
}
