#include "toolkit/TextUtil.h"

#include <algorithm>
#include <cstdio>

#include "platform/Ascii.h"
#include "platform/Clock.h"
#include "platform/Dos.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"

uint16_t IoCode = 0;

std::string TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ')
    ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ')
    --n;
  return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) {
  return TrimRight(TrimLeft(s));
}

std::string Center(std::string_view s) {
  std::string t = Trim(s);
  std::string out((s.size() - t.size()) / 2, ' ');
  out += t;
  out.resize(s.size(), ' ');
  return out;
}

std::string PadLeft(std::string_view s, int width, char fill) {
  std::string out(s);
  if (static_cast<int>(out.size()) < width) out.insert(0, width - out.size(), fill);
  return out;
}

std::string PadRight(std::string_view s, int width, char fill) {
  std::string out(s);
  if (static_cast<int>(out.size()) < width) out.append(width - out.size(), fill);
  return out;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string ReplaceBlanks(std::string_view s, char with) {
  std::string out(s);
  for (char& c : out)
    if (c == ' ') c = with;
  return out;
}

void RemoveBlanks(std::string& s) {
  if (s.size() > 80) s.resize(80);
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  s = out;
}

std::string ByteToStr(uint8_t b) {
  return std::to_string(b);
}

std::string LongToStr(int32_t v) {
  return std::to_string(v);
}

std::string YesNo(bool b) {
  return b ? "Y" : "N";
}

bool IsYes(std::string_view s) {
  return !s.empty() && s[0] == 'Y';
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Blanks first, then an optional sign and decimal digits or "$" and hex
// digits up to the end; anything else, or a value past 32 bits signed, is 0.
int32_t ParseNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ')
    ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= s.size()) return 0;
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    int d = HexDigit(s[i]);
    if (d < 0 || d >= base) return 0;
    value = value * base + d;
    if (value > 2147483648LL) return 0;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return 0;
  return static_cast<int32_t>(value);
}

} // namespace

uint8_t StrToByte(std::string_view s) {
  return static_cast<uint8_t>(ParseNumber(s));
}

uint16_t StrToInt(std::string_view s) {
  return static_cast<uint16_t>(ParseNumber(s));
}

int32_t StrToLong(std::string_view s) {
  return ParseNumber(s);
}

uint16_t HexToWord(std::string_view s) {
  uint32_t value = 0;
  uint16_t weight = 1;
  for (size_t i = s.size(); i-- > 0;) {
    // Anything that is no hex digit counts as 0 but still takes a place.
    int d = HexDigit(s[i]);
    if (d > 0) value += static_cast<uint32_t>(d) * weight;
    weight = static_cast<uint16_t>(weight * 16);
  }
  return static_cast<uint16_t>(value);
}

std::string DateStr() {
  DosDate d = GetDate();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.Month % 100, d.Day % 100, d.Year % 10000);
  return buf;
}

std::string TimeStr() {
  DosTime t = GetTime();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.Hour % 100, t.Minute % 100, t.Second % 100);
  return buf;
}

bool IsPrintable(uint8_t c) {
  return (c >= 32 && c <= 122) || c == Ascii::Bs || c == Ascii::Lf || c == Ascii::Cr;
}

bool FileExists(std::string_view name) {
  DosFile f;
  if (f.Open(name, DosFile::ReadWrite) != 0) {
    IoCode = 103;
    return false;
  }
  IoCode = static_cast<uint16_t>(f.Close());
  return true;
}

bool DeleteFile(std::string_view name) {
  DosFile f;
  if (f.Open(name, DosFile::ReadWrite) != 0) {
    IoCode = 103;
    return false;
  }
  f.Close();
  // A file that opened but would not go away is not reported.
  bool removed = DeleteDosFile(name) == 0;
  IoCode = 0;
  return removed;
}

namespace {

constexpr int32_t EndOfDay = 8639999;

int32_t HundredthsSinceMidnight() {
  DosTime t = GetTime();
  return ((t.Hour * 60 + t.Minute) * 60 + t.Second) * 100 + t.Hundredths;
}

} // namespace

void Wait(int32_t duration, uint8_t stopOnAnyKey, bool& escaped) {
  bool ended = false;
  int32_t now = HundredthsSinceMidnight();
  const int32_t start = now;
  // The idle wait sleeps until then; the time of day decides when it ends
  // (a clock that lags the sleep gets short naps, never a spin).
  const int64_t wake = MonotonicMs() + static_cast<int64_t>(duration) * 10;
  // One turn: look at the keyboard, give up the CPU, read the clock.
  auto turn = [&] {
    if (KeyPressed()) {
      uint8_t last = 0;
      while (KeyPressed())
        last = ReadKey();
      if (last == Key::Esc) {
        escaped = true;
        ended = true;
      } else if (stopOnAnyKey != 0) {
        ended = true;
      }
    }
    if (!ended) IdleUntil(std::max(wake, MonotonicMs() + 10));
    now = HundredthsSinceMidnight();
  };
  if (static_cast<int64_t>(start) + duration < EndOfDay) {
    do
      turn();
    while (!ended && now < start + duration && now >= start);
    return;
  }
  do
    turn();
  while (!ended && now < EndOfDay && now >= start);
  if (ended) return;
  // What is left is counted from midnight. The clock may still show the
  // last hundredth of the old day here, which must not end the wait.
  duration -= EndOfDay - start;
  bool afterMidnight = now < start;
  while (!ended && !(afterMidnight && now > duration)) {
    turn();
    if (now < start) afterMidnight = true;
  }
}
