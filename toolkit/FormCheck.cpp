// The checks a field's kind runs when it is left: whole numbers, decimal
// numbers, dates; and the must-fill rule.
#include <optional>

#include "toolkit/FormInternal.h"
#include "toolkit/TextUtil.h"

namespace FormDetail {

namespace {
bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// A number with leading blanks allowed, as the date parts are read.
std::optional<long> ReadNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ')
    ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  long n = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i]) || n > 100000000) return std::nullopt;
    n = n * 10 + (s[i] - '0');
  }
  return neg ? -n : n;
}

std::string Part(const std::string& v, size_t from, size_t len) {
  std::string s = from < v.size() ? v.substr(from, len) : std::string{};
  s.resize(len, ' ');
  return s;
}
} // namespace

bool CheckInteger(const FieldSpec& f) {
  std::string t = Trim(f.Value);
  if (t.empty()) return true; // nothing typed: the field stays empty
  std::optional<long> n = ReadNumber(t);
  return n && *n >= -32768 && *n <= 32767;
}

// One sign anywhere (a "-" typed after the digits counts), one point at most;
// a lone sign or point is read as zero, and zero is never written negative.
bool NormaliseReal(FieldSpec& f) {
  std::string t = Trim(f.Value);
  bool neg = false, point = false;
  int signs = 0;
  std::string whole, frac;
  for (char ch : t) {
    if (ch == '-' || ch == '+') {
      neg = ch == '-';
      ++signs;
    } else if (ch == '.') {
      if (point) return false;
      point = true;
    } else if (IsDigit(ch)) {
      (point ? frac : whole) += ch;
    } else {
      return false;
    }
  }
  if (signs > 1) return false;
  size_t lead = whole.find_first_not_of('0');
  whole = lead == std::string::npos ? "0" : whole.substr(lead);
  // the range holds for the number typed, before its decimals are cut
  if (whole.size() > 8 || (whole == "99999999" && frac.find_first_not_of('0') != std::string::npos))
    return false;
  frac.resize(f.Decimals, '0');
  bool zero = whole == "0" && frac.find_first_not_of('0') == std::string::npos;
  std::string out = (neg && !zero ? "-" : "") + whole + (f.Decimals > 0 ? "." + frac : "");
  if (out.size() > static_cast<size_t>(FieldWidth(f))) return false;
  f.Value = PadLeft(out, FieldWidth(f), ' ');
  return true;
}

bool CheckDate(FieldSpec& f, WindowStack& stack) {
  std::string& v = f.Value;
  if (f.Decimals == 0 && v.substr(0, 10) == "99/99/9999") return true;
  std::optional<long> month = ReadNumber(Part(v, 0, 2));
  if (!month || *month < 1 || *month > 12) {
    ErrorBox("Invalid Month", 1, 1000, stack);
    return false;
  }
  std::string yearText = Part(v, 6, 4);
  std::optional<long> year = ReadNumber(yearText);
  if (!year || *year < 1900) {
    yearText = "19" + yearText.substr(0, 2);
    v = Part(v, 0, 6) + yearText + (v.size() > 10 ? v.substr(10) : std::string{});
    DrawValue(f);
    year = ReadNumber(yearText);
  }
  // a year still unreadable after the 19xx rule is taken as 1900
  long y = year ? *year : 1900;
  static const int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int last = Days[*month - 1] + (*month == 2 && y % 4 == 0 ? 1 : 0);
  std::optional<long> day = ReadNumber(Part(v, 3, 2));
  if (!day || *day < 1 || *day > last) {
    ErrorBox("Invalid Day", 1, 1000, stack);
    return false;
  }
  return true;
}

bool CheckFilled(const FieldSpec& f, WindowStack& stack) {
  if (TrimRight(f.Value).size() >= static_cast<size_t>(FieldWidth(f))) return true;
  ErrorBox("Must Fill Field", 1, 1000, stack);
  return false;
}

} // namespace FormDetail
