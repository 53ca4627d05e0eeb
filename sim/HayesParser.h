#pragma once
// The command side of a Hayes-compatible modem, pure: a reader fed the
// terminal's bytes one at a time that finds "AT" command lines, and a parser
// that splits a command line into its commands. No line, no clock.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Longest command line kept (after "AT"); a longer one answers ERROR.
constexpr size_t MaxCommandLine = 255;

// What one byte fed to the reader completed.
enum class LineEvent : uint8_t {
  None,     // nothing yet
  Command,  // a command line ended with the S3 character: see Line()
  Repeat,   // "A/": run the last command line again
  Overflow, // a command line ended that was too long to keep
};

class CommandLineReader {
public:
  // Bytes before "AT" (or "at", "aT", "At") are dropped, as on a real modem.
  // The S3 character ends a line, the S5 character takes back the last one.
  LineEvent Feed(uint8_t byte, uint8_t endChar = 13, uint8_t eraseChar = 8);
  // The command line just completed, without the "AT".
  const std::string& Line() const { return Text; }
  // Forgets a partly typed line.
  void Reset();

private:
  enum class State : uint8_t { Idle, SawA, InLine } At = State::Idle;
  std::string Text;
  bool TooLong = false;
};

// One command of a command line.
struct AtCommand {
  std::string Name;   // "E", "V", "Q", "X", "H", "Z", "O", "A", "I", "L", "M", "S", "D", "&F"...
  int Value = -1;     // the number after it, -1 when none was given
  int Register = -1;  // S commands: the register number
  bool Query = false; // "S7?"
  std::string Dial;   // D: everything after the D up to the end of the line
  bool operator==(const AtCommand&) const = default;
};

// Splits a command line (without "AT") into commands; blanks between them
// are ignored. False for a line the modem answers with ERROR: an unknown
// command, a number out of range, a register past 255.
bool ParseCommandLine(std::string_view line, std::vector<AtCommand>& out);

// The digits of a dial string, without the modifiers and punctuation.
std::string DialDigits(std::string_view dial);
