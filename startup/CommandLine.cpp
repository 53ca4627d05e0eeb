/*
 * Turns the program's arguments into startup settings. Each parameter is upper-cased and searched
 * for /O, NOREG, /P= and /G in that order, and only the first one found takes effect. A later
 * parameter overrides an earlier one for the same setting.
 */
#include "startup/CommandLine.h"

#include <string>

#include "startup/StartupState.h"
#include "toolkit/TextUtil.h"

namespace {

constexpr size_t MaxNameLength = 20;

std::string Cut(std::string_view s, size_t n) {
  return std::string(s.substr(0, n));
}

void OnlyOptions(std::string_view param) {
  for (bool& o : OptionAvailable)
    o = false;
  // From the third character on, each digit enables that option and any other character enables
  // option 0, so "/O13x" leaves only 0, 1 and 3 available.
  for (size_t i = 2; i < param.size(); ++i) {
    char c = param[i];
    int value = c >= '0' && c <= '9' ? c - '0' : 0;
    if (value <= 8) OptionAvailable[value] = true;
  }
}

void ProfileName(std::string_view param) {
  std::string name = param.size() > 3 ? Cut(param.substr(3), MaxNameLength) : std::string();
  std::string::size_type dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  // Each name is cut to 20 after its extension is added: "/P=NAV.OLD" gives NAV.LOG and NAV.DEF,
  // but a 20-character name keeps no extension.
  LogFileName = Cut(name + ".LOG", MaxNameLength);
  SettingsFileName = Cut(name + ".DEF", MaxNameLength);
}

void ReadParameter(std::string_view param) {
  std::string upper = UpperCase(param);
  if (upper.find("/O") != std::string::npos)
    OnlyOptions(param);
  else if (upper.find("NOREG") != std::string::npos)
    OptionAvailable[5] = false; // no parameters editor
  else if (upper.find("/P=") != std::string::npos)
    ProfileName(param);
  else if (upper.find("/G") != std::string::npos)
    ForceGraphics = true;
}

} // namespace

void ReadCommandLine(const std::vector<std::string_view>& params) {
  for (std::string_view p : params)
    ReadParameter(p);
}

void ReadCommandLine(int argc, char** argv) {
  std::vector<std::string_view> params;
  for (int i = 1; i < argc; ++i)
    params.emplace_back(argv[i]);
  ReadCommandLine(params);
}
