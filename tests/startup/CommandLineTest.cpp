/*
 * Checks that ReadCommandLine turns each parameter list into the expected start-up state: the nine
 * OptionAvailable flags, ForceGraphics, and the settings and log file names. Each case resets the
 * shared start-up state first, so one case cannot leak into the next, then compares the state with
 * one table row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/CommandLine.h"
#include "startup/StartupState.h"

namespace {

// One table row: the parameters passed in, then the state expected once they are parsed.
struct Case {
  std::vector<std::string_view> Params;
  const char* Options; // OptionAvailable[0..8] as '1'/'0'
  bool Force;
  const char* Settings;
  const char* Log;
};

// Renders OptionAvailable as '1'/'0' characters in index order, so a whole flag set compares in
// one EXPECT_EQ and reads plainly on failure.
std::string OptionsNow() {
  std::string s;
  for (bool o : OptionAvailable)
    s += o ? '1' : '0';
  return s;
}

// Joins the parameters with a blank after each; used only to name the case in the failure trace.
std::string Joined(const std::vector<std::string_view>& params) {
  std::string s;
  for (auto p : params)
    s += std::string(p) + " ";
  return s;
}

// Traced from the rows: "/O1257" leaves flags 1, 2, 5 and 7, giving "011001010"; a /P= name keeps
// what precedes its first dot and is cut to 20 characters, so "ABCDEFGHIJKLMNOPQ" plus ".DEF" ends
// as "ABCDEFGHIJKLMNOPQ.DE"; the last /P= wins; NOREG clears flag 5 only when no /O follows it.
const Case Cases[] = {
    {{}, "111111111", false, "VELTRANO.DEF", "VELTRANO.LOG"},
    {{"/OX1"}, "110000000", false, "VELTRANO.DEF", "VELTRANO.LOG"},
    {{"/o12"}, "011000000", false, "VELTRANO.DEF", "VELTRANO.LOG"},
    {{"/O1257"}, "011001010", false, "VELTRANO.DEF", "VELTRANO.LOG"},
    {{"/O9"}, "000000000", false, "VELTRANO.DEF", "VELTRANO.LOG"},
    {{"noreg"}, "111110111", false, "VELTRANO.DEF", "VELTRANO.LOG"},
    {{"/p=pilot"}, "111111111", false, "pilot.DEF", "pilot.LOG"},
    {{"/P=PILOT.XYZ"}, "111111111", false, "PILOT.DEF", "PILOT.LOG"},
    {{"/P=ABCDEFGHIJKLMNOPQ"}, "111111111", false, "ABCDEFGHIJKLMNOPQ.DE", "ABCDEFGHIJKLMNOPQ.LO"},
    {{"/P=ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
     "111111111",
     false,
     "ABCDEFGHIJKLMNOPQRST",
     "ABCDEFGHIJKLMNOPQRST"},
    {{"/P=NOREG"}, "111110111", false, "VELTRANO.DEF", "VELTRANO.LOG"},
    {{"NOREG", "/O1235"}, "011101000", false, "VELTRANO.DEF", "VELTRANO.LOG"},
    {{"/O1235", "NOREG"}, "011100000", false, "VELTRANO.DEF", "VELTRANO.LOG"},
    {{"/P=ONE", "/P=TWO"}, "111111111", false, "TWO.DEF", "TWO.LOG"},
    {{"/g"}, "111111111", true, "VELTRANO.DEF", "VELTRANO.LOG"},
    {{"/G/O1"}, "110000000", false, "VELTRANO.DEF", "VELTRANO.LOG"},
    {{"/P=ABCDEFGHIJKLMNOPQRSTUVWXYZ.X"},
     "111111111",
     false,
     "ABCDEFGHIJKLMNOPQRST",
     "ABCDEFGHIJKLMNOPQRST"},
    {{"/P=A.B.C"}, "111111111", false, "A.DEF", "A.LOG"},
    {{"/p=Pilot.def"}, "111111111", false, "Pilot.DEF", "Pilot.LOG"},
    {{"X/P=ABC"}, "111111111", false, "=ABC.DEF", "=ABC.LOG"},
    {{"/O12", "NOREG", "/P=X"}, "011000000", false, "X.DEF", "X.LOG"},
    {{"/O1235", "NOREG", "/P=X"}, "011100000", false, "X.DEF", "X.LOG"},
    {{"NOREG/O5"}, "100001000", false, "VELTRANO.DEF", "VELTRANO.LOG"},
    {{"/P=/G"}, "111111111", false, "/G.DEF", "/G.LOG"},
    {{"/O"}, "000000000", false, "VELTRANO.DEF", "VELTRANO.LOG"},
    {{"HELLO"}, "111111111", false, "VELTRANO.DEF", "VELTRANO.LOG"},
};

TEST(CommandLine, EachCase) {
  for (const Case& c : Cases) {
    // ReadCommandLine writes global state, so every case starts from the reset defaults.
    ResetStartupState();
    ReadCommandLine(c.Params);
    // The trace is added after the parse and covers every EXPECT below it.
    SCOPED_TRACE("parameters: " + Joined(c.Params));
    EXPECT_EQ(OptionsNow(), c.Options);
    EXPECT_EQ(ForceGraphics, c.Force);
    EXPECT_EQ(SettingsFileName, c.Settings);
    EXPECT_EQ(LogFileName, c.Log);
  }
}

} // namespace
