#pragma once
// Turns what a terminal sends for a key press into PC key codes: an ordinary
// key gives its code, an extended key 0 followed by its scan code. Pure: fed
// bytes, no terminal needed.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Keys that terminals send as escape sequences.
enum class TermKey : uint8_t {
  None,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  BackTab,
  Enter
};

// Modifier bits as xterm numbers them (parameter minus one).
constexpr uint8_t ModShift = 1, ModAlt = 2, ModCtrl = 4;

// The PC codes for a terminal key with modifiers (empty when the PC has none).
std::vector<uint8_t> PcCodes(TermKey key, uint8_t mods);

// A terminal description's name for a key and what it stands for.
struct TermKeyCap {
  const char* Name; // terminfo capability, "kf1", "kEND5"
  TermKey Key;
  uint8_t Mods;
};
std::span<const TermKeyCap> TermKeyCaps();

class KeyDecoder {
public:
  // A sequence the terminal description gives; tried before the built-in
  // xterm, VT and Linux console forms. Only sequences that start with Esc.
  void AddSequence(std::string_view bytes, TermKey key, uint8_t mods);
  // Decodes bytes into PC codes appended to out. An unfinished sequence at
  // the end (a lone Esc, say) is held until more bytes come or Flush.
  void Feed(std::string_view bytes, std::vector<uint8_t>& out);
  // True when bytes are held waiting for the rest of a sequence.
  bool Pending() const { return !held_.empty(); }
  // Nothing more came in time: decodes what is held as it stands.
  void Flush(std::vector<uint8_t>& out);

  // The same with time (milliseconds on any steady scale): held bytes are
  // given up once HoldMs has passed since the last bytes came. A terminal
  // sends a key's sequence at once; a person types Esc, then a letter for
  // Alt-letter, at typing speed.
  void SetHoldMs(int ms) { holdMs_ = ms; }
  void FeedAt(std::string_view bytes, int64_t nowMs, std::vector<uint8_t>& out) {
    lastMs_ = nowMs;
    Feed(bytes, out);
  }
  // Milliseconds until the held bytes are given up; -1 when none are held.
  int HoldLeftMs(int64_t nowMs) const;
  // Gives the held bytes up when their time has run out; true when it did.
  bool FlushIfDue(int64_t nowMs, std::vector<uint8_t>& out);

private:
  struct Sequence {
    std::string Bytes;
    TermKey Key;
    uint8_t Mods;
  };
  size_t DecodeOne(std::string_view in, bool final, std::vector<uint8_t>& out) const;
  size_t MatchKey(std::string_view in, bool final, TermKey& key, uint8_t& mods) const;
  void Run(bool final, std::vector<uint8_t>& out);

  std::vector<Sequence> table_;
  std::string held_;
  int holdMs_ = 0;
  int64_t lastMs_ = 0;
};

// The whole of bytes decoded and flushed: for tests and one-shot use.
std::vector<uint8_t> DecodeKeys(std::string_view bytes);
