/*
 * Turns the bytes a terminal sends into PC key codes in a buffer of output bytes. KeyDecoder keeps
 * unconsumed input in held_: Feed appends and decodes with final false, stopping where DecodeOne
 * asks to wait, while Flush decodes with final true so every held byte is used. At an Esc the
 * sequences added from the terminal description are tried first, then the built-in CSI, SS3 and
 * Linux console forms, each also after a second Esc as Alt; failing those, Esc with a letter or
 * digit is Alt-letter or Alt-digit. Other bytes are ASCII or UTF-8 turned into CP437, and PcCodes
 * maps a key and its modifiers through ScanTable.
 */
#include "platform/KeyDecode.h"

#include "platform/Cp437.h"
#include "platform/Keyboard.h"

namespace {

constexpr char Esc = '\x1b';
// The "not this kind of sequence" result of MatchKey and the parser, kept apart from 0, which
// means wait for more bytes.
constexpr size_t NoMatch = std::string_view::npos;
// Longer than any key sequence: a run this long without its final byte is noise.
constexpr size_t MaxSequence = 32;

// One key's scan code for each modifier. Cursor keys repeat the plain code as Shift because the PC
// gives them no Shift code, and BackTab is ShiftTab whatever is held.
struct ScanRow {
  TermKey Key;
  uint8_t Plain, Shift, Ctrl, Alt;
};

// clang-format off
using namespace Scan;
constexpr ScanRow ScanTable[] = {
  {TermKey::F1, F1, ShiftF1, CtrlF1, AltF1},      {TermKey::F2, F2, ShiftF2, CtrlF2, AltF2},
  {TermKey::F3, F3, ShiftF3, CtrlF3, AltF3},      {TermKey::F4, F4, ShiftF4, CtrlF4, AltF4},
  {TermKey::F5, F5, ShiftF5, CtrlF5, AltF5},      {TermKey::F6, F6, ShiftF6, CtrlF6, AltF6},
  {TermKey::F7, F7, ShiftF7, CtrlF7, AltF7},      {TermKey::F8, F8, ShiftF8, CtrlF8, AltF8},
  {TermKey::F9, F9, ShiftF9, CtrlF9, AltF9},      {TermKey::F10, F10, ShiftF10, CtrlF10, AltF10},
  {TermKey::F11, F11, ShiftF11, CtrlF11, AltF11}, {TermKey::F12, F12, ShiftF12, CtrlF12, AltF12},
  {TermKey::Up, Up, Up, CtrlUp, AltUp},           {TermKey::Down, Down, Down, CtrlDown, AltDown},
  {TermKey::Left, Left, Left, CtrlLeft, AltLeft}, {TermKey::Right, Right, Right, CtrlRight, AltRight},
  {TermKey::Home, Home, Home, CtrlHome, AltHome}, {TermKey::End, End, End, CtrlEnd, AltEnd},
  {TermKey::PgUp, PgUp, PgUp, CtrlPgUp, AltPgUp}, {TermKey::PgDn, PgDn, PgDn, CtrlPgDn, AltPgDn},
  {TermKey::Ins, Ins, Ins, CtrlIns, AltIns},      {TermKey::Del, Del, Del, CtrlDel, AltDel},
  {TermKey::BackTab, ShiftTab, ShiftTab, ShiftTab, ShiftTab},
};

// Returned by TermKeyCaps. The 5 in kEND5 and its like is xterm's modifier parameter: 5 - 1 = 4 =
// ModCtrl.
constexpr TermKeyCap Caps[] = {
  {"kf1", TermKey::F1, 0}, {"kf2", TermKey::F2, 0}, {"kf3", TermKey::F3, 0},
  {"kf4", TermKey::F4, 0}, {"kf5", TermKey::F5, 0}, {"kf6", TermKey::F6, 0},
  {"kf7", TermKey::F7, 0}, {"kf8", TermKey::F8, 0}, {"kf9", TermKey::F9, 0},
  {"kf10", TermKey::F10, 0}, {"kf11", TermKey::F11, 0}, {"kf12", TermKey::F12, 0},
  // xterm's descriptions number Alt-F1.. as F49..
  {"kf49", TermKey::F1, ModAlt}, {"kf50", TermKey::F2, ModAlt}, {"kf51", TermKey::F3, ModAlt},
  {"kf52", TermKey::F4, ModAlt}, {"kf53", TermKey::F5, ModAlt}, {"kf54", TermKey::F6, ModAlt},
  {"kf55", TermKey::F7, ModAlt}, {"kf56", TermKey::F8, ModAlt}, {"kf57", TermKey::F9, ModAlt},
  {"kf58", TermKey::F10, ModAlt},
  {"kcbt", TermKey::BackTab, 0}, {"kent", TermKey::Enter, 0},
  {"khome", TermKey::Home, 0}, {"kend", TermKey::End, 0}, {"kpp", TermKey::PgUp, 0},
  {"knp", TermKey::PgDn, 0}, {"kich1", TermKey::Ins, 0}, {"kdch1", TermKey::Del, 0},
  {"kcuu1", TermKey::Up, 0}, {"kcud1", TermKey::Down, 0}, {"kcub1", TermKey::Left, 0},
  {"kcuf1", TermKey::Right, 0},
  {"kEND5", TermKey::End, ModCtrl}, {"kHOM5", TermKey::Home, ModCtrl},
  {"kLFT5", TermKey::Left, ModCtrl}, {"kRIT5", TermKey::Right, ModCtrl},
  {"kNXT5", TermKey::PgDn, ModCtrl}, {"kPRV5", TermKey::PgUp, ModCtrl},
  {"kUP5", TermKey::Up, ModCtrl}, {"kDN5", TermKey::Down, ModCtrl},
};
// clang-format on

// Alt with a digit row key: Alt-1 .. Alt-9, Alt-0.
uint8_t AltDigitScan(char c) {
  // Alt1..Alt9 are 120..128 in a row and Alt0 follows at 129, so '0' needs its own case. For
  // example '3' gives 120 + 2 = 122. c must be a digit.
  return c == '0' ? Scan::Alt0 : static_cast<uint8_t>(Scan::Alt1 + (c - '1'));
}

// The keypad in application mode sends Esc O and a letter for its keys.
char KeypadChar(char c) {
  // 'p'..'y' are the digits, so Esc O r gives '2'. Any other letter gives 0, and Emit then falls
  // through to PcCodes with no key, which adds nothing.
  if (c >= 'p' && c <= 'y') return static_cast<char>('0' + (c - 'p'));
  switch (c) {
  case 'j':
    return '*';
  case 'k':
    return '+';
  case 'l':
    return ',';
  case 'm':
    return '-';
  case 'n':
    return '.';
  case 'o':
    return '/';
  case 'X':
    return '=';
  default:
    return 0;
  }
}

// The number before a '~' (or an rxvt '^', '$' or '@'). Esc [ 1 5 ~ gives 15, which is F5. 16, 22
// and other unlisted numbers give None.
TermKey TildeKey(int n) {
  switch (n) {
  case 1:
  case 7:
    return TermKey::Home;
  case 2:
    return TermKey::Ins;
  case 3:
    return TermKey::Del;
  case 4:
  case 8:
    return TermKey::End;
  case 5:
    return TermKey::PgUp;
  case 6:
    return TermKey::PgDn;
  case 11:
    return TermKey::F1;
  case 12:
    return TermKey::F2;
  case 13:
    return TermKey::F3;
  case 14:
    return TermKey::F4;
  case 15:
    return TermKey::F5;
  case 17:
    return TermKey::F6;
  case 18:
    return TermKey::F7;
  case 19:
    return TermKey::F8;
  case 20:
    return TermKey::F9;
  case 21:
    return TermKey::F10;
  case 23:
    return TermKey::F11;
  case 24:
    return TermKey::F12;
  default:
    return TermKey::None;
  }
}

// The final letter of a CSI or SS3 sequence. P..S are F1..F4 in both the Esc O P and the Esc [ 1 ;
// 5 P forms.
TermKey LetterKey(char c) {
  switch (c) {
  case 'A':
    return TermKey::Up;
  case 'B':
    return TermKey::Down;
  case 'C':
    return TermKey::Right;
  case 'D':
    return TermKey::Left;
  case 'H':
    return TermKey::Home;
  case 'F':
    return TermKey::End;
  case 'Z':
    return TermKey::BackTab;
  case 'P':
    return TermKey::F1;
  case 'Q':
    return TermKey::F2;
  case 'R':
    return TermKey::F3;
  case 'S':
    return TermKey::F4;
  case 'M':
    return TermKey::Enter;
  default:
    return TermKey::None;
  }
}

// Used is NoMatch when the bytes are not recognised, 0 when more bytes are needed, and otherwise
// the count of bytes consumed.
struct Match {
  size_t Used = NoMatch; // 0: unfinished
  TermKey Key = TermKey::None;
  uint8_t Mods = 0;
  char Ch = 0; // an ordinary key (keypad) instead of Key
};

// CSI (Esc [) and SS3 (Esc O) sequences as xterm, VT and rxvt send them.
Match ParseControlSequence(std::string_view in, bool final) {
  // in starts with Esc. A lone Esc is unfinished until final.
  Match m;
  if (in.size() < 2) {
    m.Used = final ? NoMatch : 0;
    return m;
  }
  const char intro = in[1];
  // Used stays NoMatch, so DecodeOne goes on to the Alt-letter forms.
  if (intro != '[' && intro != 'O') return m;
  size_t i = 2;
  if (intro == '[' && in.size() > 2 && in[2] == '[') { // Linux console F1..F5
    if (in.size() < 4) {
      m.Used = final ? NoMatch : 0;
      return m;
    }
    // Any other fifth byte still consumes the four bytes, with no key.
    if (in[3] >= 'A' && in[3] <= 'E')
      m.Key = static_cast<TermKey>(static_cast<int>(TermKey::F1) + (in[3] - 'A'));
    m.Used = 4;
    return m;
  }
  // At most two parameters are kept, and digits stop adding once a value reaches 1000, so the
  // arithmetic cannot overflow. A leading ';' means an empty first parameter, so count jumps to 2.
  // For example, Esc [ 1 ; 5 C gives params {1,5}, count 2 and final C: Right with Ctrl.
  int params[2] = {0, 0};
  int count = 0;
  for (; i < in.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    if (c >= '0' && c <= '9') {
      if (count == 0) count = 1;
      if (count <= 2 && params[count - 1] < 1000)
        params[count - 1] = params[count - 1] * 10 + (c - '0');
    } else if (c == ';') {
      count = count == 0 ? 2 : count + 1;
    } else if (c < 0x20 || c > 0x3F) {
      break;
    }
    // No final byte within MaxSequence: give up as NoMatch instead of waiting forever.
    if (i >= MaxSequence) return m;
  }
  if (i >= in.size()) {
    m.Used = final ? NoMatch : 0;
    return m;
  }
  const char fin = in[i];
  if (fin < 0x40 || fin > 0x7E) return m;
  m.Used = i + 1;
  int mod = params[1];
  if (intro == 'O' && count == 1) mod = params[0]; // Esc O 5 P
  // xterm sends 1 plus the modifier bits: 3 gives 2 (Alt), 5 gives 4 (Ctrl), 6 gives 5 (Shift and
  // Ctrl). 0 and 1 mean none.
  if (mod > 1) m.Mods = static_cast<uint8_t>((mod - 1) & 7);
  if (intro == 'O') {
    m.Key = LetterKey(fin);
    // An SS3 letter that is not an arrow, F1-F4, Home, End or Enter is a keypad key. Z is not
    // BackTab in this form.
    if (m.Key == TermKey::None || m.Key == TermKey::BackTab) {
      m.Key = TermKey::None;
      m.Ch = KeypadChar(fin);
    }
    return m;
  }
  switch (fin) {
  case '~':
    m.Key = TildeKey(params[0]);
    break;
  // rxvt marks Ctrl, Shift or both by the final byte instead of a parameter. Esc [ 2 ^ is
  // Ctrl-Ins.
  case '^':
    m.Key = TildeKey(params[0]);
    m.Mods |= ModCtrl;
    break; // rxvt
  case '$':
    m.Key = TildeKey(params[0]);
    m.Mods |= ModShift;
    break;
  case '@':
    m.Key = TildeKey(params[0]);
    m.Mods |= ModCtrl | ModShift;
    break;
  default:
    // A CSI ending in M is consumed with no key, though SS3 M is Enter.
    m.Key = fin == 'M' ? TermKey::None : LetterKey(fin);
    break;
  }
  return m;
}

// extraMods is ModAlt when the sequence came after an extra Esc. A key that PcCodes cannot map
// adds nothing, but its bytes are still consumed.
void Emit(const Match& m, uint8_t extraMods, std::vector<uint8_t>& out) {
  if (m.Ch) {
    out.push_back(static_cast<uint8_t>(m.Ch));
    return;
  }
  auto codes = PcCodes(m.Key, m.Mods | extraMods);
  out.insert(out.end(), codes.begin(), codes.end());
}

// Length of a UTF-8 sequence from its lead byte, 0 when it cannot lead one.
size_t Utf8Length(unsigned char b) {
  // Continuation bytes, C0, C1 and F5..FF cannot lead a sequence.
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

} // namespace

// Enter is ordinary code 13 whatever the modifiers. Ctrl wins over Alt, which wins over Shift:
// Ctrl-Shift-Left gives CtrlLeft, and Alt-F5 gives {0, 108}.
std::vector<uint8_t> PcCodes(TermKey key, uint8_t mods) {
  if (key == TermKey::Enter) return {Key::Enter};
  for (const auto& row : ScanTable) {
    if (row.Key != key) continue;
    uint8_t scan = row.Plain;
    if (mods & ModCtrl)
      scan = row.Ctrl;
    else if (mods & ModAlt)
      scan = row.Alt;
    else if (mods & ModShift)
      scan = row.Shift;
    return {0, scan};
  }
  return {};
}

std::span<const TermKeyCap> TermKeyCaps() {
  return Caps;
}

// DecodeOne consults the table only at an Esc, and a one-byte entry would match every Esc. Of two
// entries of equal length, MatchKey keeps the first.
void KeyDecoder::AddSequence(std::string_view bytes, TermKey key, uint8_t mods) {
  if (bytes.size() < 2 || bytes[0] != Esc) return;
  table_.push_back({std::string(bytes), key, mods});
}

// Matches one key sequence at the start of in (which starts with Esc).
size_t KeyDecoder::MatchKey(std::string_view in, bool final, TermKey& key, uint8_t& mods) const {
  // The longest table entry that begins in wins. If any entry is longer and begins with all of in,
  // it waits (returns 0) even when a shorter one matched, unless final. With Esc O P in the table
  // and only Esc O held, it returns 0.
  size_t best = 0;
  bool longer = false;
  for (const auto& s : table_) {
    if (in.starts_with(s.Bytes)) {
      if (s.Bytes.size() > best) {
        best = s.Bytes.size();
        key = s.Key;
        mods = s.Mods;
      }
    } else if (std::string_view(s.Bytes).starts_with(in)) {
      longer = true;
    }
  }
  if (longer && !final) return 0;
  return best ? best : NoMatch;
}

// Returns the bytes consumed, or 0 to hold everything for more input. Run never passes an empty
// in.
size_t KeyDecoder::DecodeOne(std::string_view in, bool final, std::vector<uint8_t>& out) const {
  const unsigned char b = static_cast<unsigned char>(in[0]);
  if (b == Esc) {
    // One key sequence, or Esc before one (the Alt prefix).
    for (size_t prefix = 0; prefix < 2; ++prefix) {
      std::string_view rest = in.substr(prefix);
      if (rest.empty() || rest[0] != Esc) break;
      Match m;
      m.Used = MatchKey(rest, final, m.Key, m.Mods);
      if (m.Used == NoMatch) m = ParseControlSequence(rest, final);
      if (m.Used == 0) return 0;
      if (m.Used != NoMatch) {
        Emit(m, prefix ? ModAlt : 0, out);
        return prefix + m.Used;
      }
    }
    if (in.size() < 2) {
      if (!final) return 0;
      out.push_back(Key::Esc);
      return 1;
    }
    const char c = in[1];
    // Esc x gives {0, AltX} = {0, 45}.
    if (uint8_t scan = AltLetterScan(c)) {
      out.insert(out.end(), {0, scan});
      return 2;
    }
    if (c >= '0' && c <= '9') {
      out.insert(out.end(), {0, AltDigitScan(c)});
      return 2;
    }
    out.push_back(Key::Esc); // Esc itself; what follows is a key of its own
    return 1;
  }
  if (b < 0x80) {
    switch (b) {
    // 0x7F and 8 both become Backspace, CR becomes Enter, and other control bytes pass as their
    // own code, so Ctrl-C is 3.
    case 0x00:
      break; // Ctrl-Space: nothing the PC programs use
    case 0x7F:
    case 0x08:
      out.push_back(Key::Backspace);
      break;
    case '\r':
      out.push_back(Key::Enter);
      break;
    default:
      out.push_back(b);
      break;
    }
    return 1;
  }
  const size_t len = Utf8Length(b);
  // A stray byte is dropped alone, and decoding resumes at the next byte.
  if (len == 0) return 1;
  // A partial character at the end is held while its bytes so far are continuations. On final it
  // is consumed with no output.
  if (in.size() < len) {
    for (size_t i = 1; i < in.size(); ++i)
      if ((static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) return 1;
    return final ? in.size() : 0;
  }
  // The lead byte's payload mask is 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. C3 A9 gives (0x03 <<
  // 6) | 0x29 = U+00E9.
  char32_t ch = b & (0xFF >> (len + 1));
  for (size_t i = 1; i < len; ++i) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    if ((c & 0xC0) != 0x80) return 1; // broken sequence: drop the lead byte
    ch = (ch << 6) | (c & 0x3F);
  }
  const int code = UnicodeToCp437(ch);
  // A result of 0 or below pushes nothing, so the character is consumed without a key.
  if (code > 0) out.push_back(static_cast<uint8_t>(code));
  return len;
}

// With final, every DecodeOne call consumes at least one byte, so Flush empties held_. Without
// final, decoding stops at the first unfinished sequence and only the consumed prefix is erased.
void KeyDecoder::Run(bool final, std::vector<uint8_t>& out) {
  size_t pos = 0;
  while (pos < held_.size()) {
    const size_t used = DecodeOne(std::string_view(held_).substr(pos), final, out);
    if (used == 0) break;
    pos += used;
  }
  held_.erase(0, pos);
  if (held_.size() > MaxSequence) { // never wait on noise
    held_.clear();
  }
}

void KeyDecoder::Feed(std::string_view bytes, std::vector<uint8_t>& out) {
  held_.append(bytes);
  Run(false, out);
}

void KeyDecoder::Flush(std::vector<uint8_t>& out) {
  Run(true, out);
}

// Counted from lastMs_, which only FeedAt sets. With lastMs_ 1000, holdMs_ 250 and now 1100, 150
// ms are left.
int KeyDecoder::HoldLeftMs(int64_t nowMs) const {
  if (!Pending()) return -1;
  const int64_t left = lastMs_ + holdMs_ - nowMs;
  return left <= 0 ? 0 : static_cast<int>(left);
}

// Returns false both when nothing is held (-1) and when time remains.
bool KeyDecoder::FlushIfDue(int64_t nowMs, std::vector<uint8_t>& out) {
  if (HoldLeftMs(nowMs) != 0) return false;
  Flush(out);
  return true;
}

// A fresh decoder with no added sequences, so only the built-in forms are known.
std::vector<uint8_t> DecodeKeys(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<uint8_t> out;
  decoder.Feed(bytes, out);
  decoder.Flush(out);
  return out;
}
