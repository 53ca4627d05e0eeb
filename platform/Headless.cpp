#include "platform/Headless.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <poll.h>

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/FakeLine.h"
#include "platform/Frontend.h"
#include "platform/Graphics.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "platform/SerialKit.h"
#include "platform/Speaker.h"
#include "platform/TextScreen.h"

namespace {
struct ScriptEntry {
  long After; // hundredths after the previous entry's delivery
  uint8_t Code, Scan;
};

struct HeadlessState {
  std::deque<ScriptEntry> Script;
  int64_t LastDelivery = 0; // hundredths on the MonotonicMs scale
  int64_t LastInput = 0;
  long StuckLimit = 360000; // one virtual hour
  std::function<void()> StuckHandler;
};
HeadlessState TheHeadless;

// A wait without a limit on the real clock, where scripted keys fall due.
constexpr int HeadlessTurnMs = 10;

int64_t NowHundredths() {
  return MonotonicMs() / 10;
}

void Append(ScriptEntry entry) {
  if (TheHeadless.Script.empty()) {
    TheHeadless.LastDelivery = NowHundredths();
    TheHeadless.LastInput = TheHeadless.LastDelivery;
  }
  TheHeadless.Script.push_back(entry);
}

// Moves the keys that are due into the keyboard buffer. An entry's time
// counts from when the previous one was due, so a late look at the script
// does not shift the entries after it.
bool DeliverDueKeys() {
  HeadlessState& h = TheHeadless;
  bool delivered = false;
  const int64_t now = NowHundredths();
  while (!h.Script.empty() && now >= h.LastDelivery + h.Script.front().After) {
    const ScriptEntry e = h.Script.front();
    h.Script.pop_front();
    h.LastDelivery += e.After;
    if (e.Code == 0)
      PushExtendedKey(e.Scan);
    else
      PushKey(e.Code);
    delivered = true;
  }
  if (delivered) h.LastInput = now;
  return delivered;
}

void CheckStuck() {
  HeadlessState& h = TheHeadless;
  const int64_t now = NowHundredths();
  if (!h.Script.empty() || h.StuckLimit <= 0 || now - h.LastInput < h.StuckLimit) return;
  h.LastInput = now;
  if (h.StuckHandler) {
    auto handler = h.StuckHandler;
    handler();
    return;
  }
  std::fprintf(stderr, "emulated PC stuck: no input for %ld hundredths, screen:\n%s", h.StuckLimit,
               ScreenDump().c_str());
  std::abort();
}

class HeadlessFrontend : public Frontend {
public:
  void Present() override {
    Screen().Dirty = false;
    Graphics().Dirty = false;
  }

  bool WaitInput(int timeoutMs, const pollfd* extra, int extraCount) override {
    if (DeliverDueKeys()) return true;
    if (VirtualClockActive()) {
      CheckStuck();
      // Virtual time passes only in Idle and Delay; only a peer on a
      // descriptor is worth a real wait.
      if (extraCount <= 0) return false;
    }
    if (timeoutMs == 0 && extraCount <= 0) return false;
    pollfd fds[16];
    const int count = extraCount < 16 ? extraCount : 16;
    for (int i = 0; i < count; ++i)
      fds[i] = pollfd{extra[i].fd, extra[i].events, 0};
    // Scripted keys fall due with time: look again soon.
    const bool ready = poll(fds, count, timeoutMs < 0 ? HeadlessTurnMs : timeoutMs) > 0;
    if (ready) TheHeadless.LastInput = NowHundredths();
    return ready;
  }
};

// Screen bytes as plain ASCII, so a dump reads well in any terminal.
char Readable(uint8_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<char>(ch);
  switch (ch) {
  case 0xC4:
  case 0xCD:
    return '-';
  case 0xB3:
  case 0xBA:
    return '|';
  case 0xB0:
  case 0xB1:
  case 0xB2:
  case 0xDB:
    return '#';
  default:
    return ch >= 0xB4 && ch <= 0xDA ? '+' : '.';
  }
}
} // namespace

std::unique_ptr<Frontend> MakeHeadlessFrontend() {
  return std::make_unique<HeadlessFrontend>();
}

void ResetPc(int year, int month, int day, int hour, int minute, int second) {
  InstallFrontend(MakeHeadlessFrontend());
  ResetClock();
  UseVirtualClock(year, month, day, hour, minute, second);
  Screen() = TextScreen{};
  ResetConsole();
  ClearKeyboard();
  ResetSpeaker();
  ResetIdle();
  ResetKit();
  KitUseLineOpener(
      [](uint16_t, std::string&) -> std::unique_ptr<SerialLine> { return MakeAnsweringModem(); });
  TheHeadless = HeadlessState{};
}

void ScriptKeys(std::string_view keys) {
  for (char ch : keys)
    Append(ScriptEntry{0, static_cast<uint8_t>(ch), 0});
}

void ScriptExtended(uint8_t scan) {
  Append(ScriptEntry{0, 0, scan});
}

void ScriptKeyAfter(long afterHundredths, uint8_t code, uint8_t scan) {
  Append(ScriptEntry{afterHundredths < 0 ? 0 : afterHundredths, code, scan});
}

void SetStuckLimit(long hundredths) {
  TheHeadless.StuckLimit = hundredths;
}

void SetStuckHandler(std::function<void()> handler) {
  TheHeadless.StuckHandler = std::move(handler);
}

std::string ScreenText(int row, int fromCol, int toCol) {
  std::string text;
  if (row < 1 || row > ScreenRows) return text;
  for (int col = fromCol < 1 ? 1 : fromCol; col <= toCol && col <= ScreenCols; ++col)
    text += static_cast<char>(PeekCell(col - 1, row - 1).Ch);
  return text;
}

uint8_t ScreenAttr(int col, int row) {
  return PeekCell(col - 1, row - 1).Attr;
}
uint8_t ScreenChar(int col, int row) {
  return PeekCell(col - 1, row - 1).Ch;
}

std::string ScreenDump() {
  std::string dump;
  for (int row = 1; row <= ScreenRows; ++row) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d ", row);
    std::string line = label;
    for (int col = 1; col <= ScreenCols; ++col)
      line += Readable(ScreenChar(col, row));
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    dump += line + '\n';
  }
  return dump;
}
