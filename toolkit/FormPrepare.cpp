// Character rules of the field kinds, preparing a field for editing and
// formatting it when it is left.
#include <algorithm>
#include <cstring>

#include "toolkit/FormInternal.h"
#include "toolkit/TextUtil.h"

namespace FormDetail {

namespace {
bool IsDigit(uint8_t ch) {
  return ch >= '0' && ch <= '9';
}
bool IsUpper(uint8_t ch) {
  return ch >= 'A' && ch <= 'Z';
}
bool IsLower(uint8_t ch) {
  return ch >= 'a' && ch <= 'z';
}
// The zero test matters: strchr also finds a set's terminating null, so without it a zero byte
// would count as a member of every set.
bool OneOf(uint8_t ch, const char* set) {
  return ch != 0 && std::strchr(set, ch) != nullptr;
}
bool IsNumberKind(uint8_t kind) {
  return kind == FieldKind::Integer || kind == FieldKind::Real;
}
} // namespace

// Only the four upper-case kinds change the character: a lower-case letter drops 32 codes to its
// capital, as 'a' (97) to 'A' (65), and every other character passes as it is.
uint8_t TypedCase(uint8_t kind, uint8_t ch) {
  bool upper = kind == FieldKind::Upper || kind == FieldKind::UpperNum || kind == FieldKind::Path ||
               kind == FieldKind::FileName;
  return upper && IsLower(ch) ? static_cast<uint8_t>(ch - 32) : ch;
}

bool KindAccepts(uint8_t kind, uint8_t ch) {
  switch (kind) {
  case FieldKind::Letters:
    return IsUpper(ch) || IsLower(ch) || ch == ' ';
  case FieldKind::Text:
    return ch >= 32 && ch <= 126 && !OneOf(ch, ",/<>?\\|");
  case FieldKind::Upper:
    return IsUpper(ch) || ch == ' ';
  case FieldKind::UpperNum:
    return IsUpper(ch) || IsDigit(ch) || ch == '.' || ch == ' ';
  case FieldKind::Digits:
  case FieldKind::Date:
    return IsDigit(ch);
  case FieldKind::Integer:
    return IsDigit(ch) || ch == '+' || ch == '-';
  case FieldKind::Real:
    return IsDigit(ch) || ch == '+' || ch == '-' || ch == '.';
  case FieldKind::Path:
    return ch >= 32 && ch <= 126 && !OneOf(ch, "\"'`");
  case FieldKind::FileName:
    // No lower-case letter passes here; for FileName, TypedCase is what turns lower-case letters
    // into capitals.
    return IsUpper(ch) || IsDigit(ch) || OneOf(ch, "!#$%-?@_~");
  default:
    return ch != 0; // every character, control codes too: the screen shows their glyphs
  }
}

// Upper, UpperNum and Path values are raised to capitals; FileName values are not. Integer and
// Real values lose leading blanks, plus signs and zeros and keep only digits, points and signs, so
// " +007.5 " becomes "7.5" and an all-zero integer becomes empty.
void PrepareField(FieldSpec& f, bool alignNumbers) {
  if (f.Kind == FieldKind::Upper || f.Kind == FieldKind::UpperNum || f.Kind == FieldKind::Path)
    f.Value = UpperCase(f.Value);
  if (!IsNumberKind(f.Kind)) return;
  std::string& v = f.Value;
  size_t lead = v.find_first_not_of(" +0");
  v = lead == std::string::npos ? std::string{} : v.substr(lead);
  v = TrimRight(v);
  std::string kept;
  for (char ch : v)
    if (IsDigit(static_cast<uint8_t>(ch)) || ch == '.' || ch == '+' || ch == '-') kept += ch;
  v = kept;
  // A Real never starts with a point or stays empty: ".5" becomes "0.5" and "" becomes "0".
  if (f.Kind == FieldKind::Real && (v.empty() || v[0] == '.')) v = "0" + v;
  // Aligned numbers sit at the right: "42" in a width of 5 becomes "   42".
  if (alignNumbers) v = PadLeft(v, FieldWidth(f), ' ');
}

// Real and Date values skip both justification and fill; every kind is then cut to the field width
// and drawn again.
void FormatOnLeave(FieldSpec& f) {
  int width = FieldWidth(f);
  if (f.Kind != FieldKind::Real && f.Kind != FieldKind::Date) {
    std::string& v = f.Value;
    switch (f.Justify) {
    case JustifyRight:
      // Only blanks on the right move; leading blanks already in the value stay.
      v = PadLeft(TrimRight(v), width, ' ');
      break;
    case JustifyLeft: {
      // numbers lose their leading signs and zeros as when the field is prepared
      size_t lead = v.find_first_not_of(f.Kind == FieldKind::Integer ? " +0" : " ");
      std::string t = lead == std::string::npos ? std::string{} : TrimRight(v.substr(lead));
      v = PadRight(t, width, ' ');
      break;
    }
    case JustifyCentre: // in 50 columns; a narrower field centres in its own width
      // Width 60 with "AB": padded to 50, centred as 24 blanks, AB and 24 blanks, then padded with
      // blanks to 60.
      v = PadRight(Center(PadRight(Trim(v), std::min(width, 50), ' ')), width, ' ');
      break;
    default:
      break;
    }
  }
  if (f.FillChar != ' ' && f.FillChar != 0 && f.Kind != FieldKind::Real &&
      f.Kind != FieldKind::Date) {
    // A short value is widened with blanks first, so with fill '_' the value "AB" in width 5
    // becomes "AB___".
    if (f.Value.size() < static_cast<size_t>(width))
      f.Value.resize(static_cast<size_t>(width), ' ');
    for (size_t i = 0; i < static_cast<size_t>(width); ++i)
      if (f.Value[i] == ' ') f.Value[i] = f.FillChar;
  }
  if (f.Value.size() > static_cast<size_t>(width))
    f.Value.resize(static_cast<size_t>(width)); // stored cut, as drawing would
  DrawValue(f);
}

} // namespace FormDetail
