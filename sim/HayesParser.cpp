/*
 * Reads modem command lines byte by byte and splits them into commands. CommandLineReader is a
 * small state machine: it waits for "A", and a following "T" opens a line. "A/" asks for the last
 * line again. Bytes up to endChar build Text, with eraseChar taking one back and anything past
 * MaxCommandLine marking the line as too long. ParseCommandLine then breaks a finished line into
 * AtCommand entries and rejects the whole line on an unknown letter or a value out of range.
 * DialDigits keeps only the digits of a dial string.
 */
#include "sim/HayesParser.h"

#include <cctype>

namespace {

char Upper(uint8_t c) {
  return static_cast<char>(std::toupper(c));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A decimal number at pos, at most 3 digits worth keeping; -1 when there
// is none, -2 when it is out of 0..255.
int Number(std::string_view s, size_t& pos) {
  if (pos >= s.size() || !IsDigit(s[pos])) return -1;
  long v = 0;
  while (pos < s.size() && IsDigit(s[pos])) {
    // Digits go on being consumed but stop adding once v passes 255, so a long run cannot
    // overflow: "1000" ends at 1000 and gives -2.
    if (v <= 255) v = v * 10 + (s[pos] - '0');
    ++pos;
  }
  return v > 255 ? -2 : static_cast<int>(v);
}

// Highest value each one-letter command takes.
int Limit(char c) {
  switch (c) {
  case 'E':
  case 'V':
  case 'Q':
  case 'H':
  case 'O':
  case 'Z':
    return 1;
  case 'X':
    return 4;
  case 'L':
  case 'M':
    return 3;
  case 'I':
  case 'A':
    return 9;
  default:
    return -1;
  }
}

// The "&" commands taken (and answered OK) with their highest value.
int AmpersandLimit(char c) {
  switch (c) {
  case 'F':
  case 'W':
    return 0;
  case 'C':
  case 'S':
    return 1;
  case 'D':
  case 'Q':
    return 3;
  case 'K':
    return 6;
  default:
    return -1;
  }
}

} // namespace

LineEvent CommandLineReader::Feed(uint8_t byte, uint8_t endChar, uint8_t eraseChar) {
  const char c = Upper(byte);
  switch (At) {
  case State::Idle:
    // Bytes other than "A" are ignored while idle.
    if (c == 'A') At = State::SawA;
    return LineEvent::None;
  case State::SawA:
    if (c == 'T') {
      At = State::InLine;
      Text.clear();
      TooLong = false;
    } else if (c == '/') {
      At = State::Idle;
      return LineEvent::Repeat;
    } else if (c != 'A') {
      At = State::Idle;
    }
    return LineEvent::None;
  case State::InLine:
    // End and erase are compared on the raw byte, before control characters are dropped, so a
    // control byte such as 13 can end the line.
    if (byte == endChar) {
      At = State::Idle;
      return TooLong ? LineEvent::Overflow : LineEvent::Command;
    }
    if (byte == eraseChar) {
      if (!Text.empty())
        Text.pop_back();
      else
        At = State::SawA; // back over the T
      return LineEvent::None;
    }
    if (byte < 32 || byte == 127) return LineEvent::None; // control characters are dropped
    // Bytes past the limit are dropped but flagged, so the line ends as Overflow instead of
    // Command.
    if (Text.size() < MaxCommandLine)
      Text.push_back(static_cast<char>(byte));
    else
      TooLong = true;
    return LineEvent::None;
  }
  return LineEvent::None;
}

void CommandLineReader::Reset() {
  At = State::Idle;
  Text.clear();
  TooLong = false;
}

bool ParseCommandLine(std::string_view line, std::vector<AtCommand>& out) {
  out.clear();
  size_t pos = 0;
  while (pos < line.size()) {
    char c = Upper(static_cast<uint8_t>(line[pos++]));
    // Blanks between commands are skipped.
    if (c == ' ') continue;
    AtCommand cmd;
    if (c == 'D') {
      cmd.Name = "D";
      // The rest of the line, blanks included, is kept unparsed as the dial string.
      cmd.Dial = std::string(line.substr(pos));
      out.push_back(std::move(cmd));
      return true; // the rest of the line is the number
    }
    if (c == 'S') {
      cmd.Name = "S";
      cmd.Register = Number(line, pos);
      if (cmd.Register < 0) return false;
      if (pos < line.size() && line[pos] == '?') {
        cmd.Query = true;
        ++pos;
      } else if (pos < line.size() && line[pos] == '=') {
        ++pos;
        cmd.Value = Number(line, pos);
        if (cmd.Value == -2) return false;
        if (cmd.Value == -1) cmd.Value = 0; // "S7=" sets 0
      } else {
        return false; // "Sn" alone: choosing a register is not kept
      }
      out.push_back(std::move(cmd));
      continue;
    }
    int limit;
    if (c == '&') {
      // A lone "&" at the end of the line rejects it.
      if (pos >= line.size()) return false;
      char a = Upper(static_cast<uint8_t>(line[pos++]));
      limit = AmpersandLimit(a);
      cmd.Name = std::string("&") + a;
    } else {
      limit = Limit(c);
      cmd.Name = std::string(1, c);
    }
    if (limit < 0) return false;
    // A missing number gives -1, which passes the limit check, so "E" alone is kept with Value -1.
    // "X5" fails because 5 is above X's limit of 4.
    cmd.Value = Number(line, pos);
    if (cmd.Value == -2 || cmd.Value > limit) return false;
    out.push_back(std::move(cmd));
  }
  return true;
}

std::string DialDigits(std::string_view dial) {
  std::string digits;
  // "T 555-1234" gives "5551234".
  for (char c : dial)
    if (IsDigit(c)) digits.push_back(c);
  return digits;
}
