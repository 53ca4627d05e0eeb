/*
 * Drives the emulated PC for tests from a single file-wide ScriptedInput. ResetPc installs the
 * headless front-end with that script, restarts the virtual clock and every device, and empties
 * the script. The Script* functions append key entries, each timed in hundredths from when the
 * previous one was due. Through its HeadlessInput overrides, the script pushes due entries as
 * keys. When it has idled StuckLimit hundredths with nothing left to deliver, it calls the stuck
 * handler or aborts with a screen dump. Serial traffic from a peer also counts as input. Every
 * time is MonotonicMs divided by ten.
 */
#include "tests/support/Pc.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/FakeLine.h"
#include "platform/Frontend.h"
#include "platform/Graphics.h"
#include "platform/Headless.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "platform/SerialKit.h"
#include "platform/Speaker.h"
#include "platform/TextScreen.h"
#include "tests/support/ScreenRead.h"

namespace {

struct ScriptEntry {
  long After; // hundredths after the previous entry's delivery
  uint8_t Code, Scan;
};

struct ScriptRecord {
  std::deque<ScriptEntry> Entries;
  // When the last entry was due. It advances by each entry's After, not to the moment of delivery.
  int64_t LastDelivery = 0; // hundredths on the MonotonicMs scale
  // The last time keys were delivered or a peer spoke; the stuck check measures from here.
  int64_t LastInput = 0;
  long StuckLimit = 360000; // one virtual hour
  std::function<void()> StuckHandler;
};

int64_t NowHundredths() {
  return MonotonicMs() / 10;
}

class ScriptedInput : public HeadlessInput {
public:
  ScriptRecord State;

  // Each append rebinds the headless input to this script.
  void Append(ScriptEntry entry) {
    SetHeadlessInput(this);
    // The first entry into an empty script sets the base to now, so its delay counts from the
    // moment it is scripted, not from the reset.
    if (State.Entries.empty()) {
      State.LastDelivery = NowHundredths();
      State.LastInput = State.LastDelivery;
    }
    State.Entries.push_back(entry);
  }

  // An entry's time counts from when the previous one was due, so a late
  // look at the script does not shift the entries after it.
  bool DeliverDueKeys() override {
    bool delivered = false;
    const int64_t now = NowHundredths();
    // With entries After 0 and 100 and LastDelivery at 500: at now 520 the first goes and
    // LastDelivery stays 500. The second waits until now reaches 600, even if the check comes
    // late.
    while (!State.Entries.empty() && now >= State.LastDelivery + State.Entries.front().After) {
      const ScriptEntry e = State.Entries.front();
      State.Entries.pop_front();
      State.LastDelivery += e.After;
      if (e.Code == 0)
        PushExtendedKey(e.Scan);
      else
        PushKey(e.Code);
      delivered = true;
    }
    // LastInput moves only when something was delivered, so a run waiting with an empty script
    // ages toward the stuck limit.
    if (delivered) State.LastInput = now;
    return delivered;
  }

  void NothingDue() override {
    const int64_t now = NowHundredths();
    // Not stuck while entries still wait for their time, when the limit is 0 or below, or before a
    // whole limit has passed since the last input.
    if (!State.Entries.empty() || State.StuckLimit <= 0 || now - State.LastInput < State.StuckLimit)
      return;
    // Restarting the count means the handler fires again only after another full limit without
    // input.
    State.LastInput = now;
    if (State.StuckHandler) {
      // The handler is copied first because it may replace itself, which would otherwise destroy
      // the std::function while it runs.
      auto handler = State.StuckHandler; // it may replace itself
      handler();
      return;
    }
    std::fprintf(stderr, "emulated PC stuck: no input for %ld hundredths, screen:\n%s",
                 State.StuckLimit, ScreenDump().c_str());
    std::abort();
  }

  void PeerSpoke() override { State.LastInput = NowHundredths(); }
};
ScriptedInput Script;

} // namespace

void ResetPc(const PcStart& start) {
  InstallFrontend(MakeHeadlessFrontend());
  SetHeadlessInput(&Script);
  ResetClock();
  UseVirtualClock(start.Year, start.Month, start.Day, start.Hour, start.Minute, start.Second);
  Screen() = TextScreen{};
  ResetGraphics();
  ResetConsole();
  ClearKeyboard();
  ResetSpeaker();
  ResetIdle();
  ResetKit();
  // Every port opened, whatever its number, gets an answering modem.
  KitUseLineOpener(
      [](uint16_t, std::string&) -> std::unique_ptr<SerialLine> { return MakeAnsweringModem(); });
  // Replacing the record whole drops the previous test's entries and stuck handler and restores
  // the one-hour limit.
  Script.State = ScriptRecord{};
}

void ScriptKeys(std::string_view keys) {
  for (char ch : keys)
    Script.Append(ScriptEntry{0, static_cast<uint8_t>(ch), 0});
}

void ScriptExtended(uint8_t scan) {
  Script.Append(ScriptEntry{0, 0, scan});
}

void ScriptKeyAfter(long afterHundredths, uint8_t code, uint8_t scan) {
  // Negative delays are clamped to 0, so the key is due as soon as the previous one was.
  Script.Append(ScriptEntry{afterHundredths < 0 ? 0 : afterHundredths, code, scan});
}

void ScriptText(std::string_view script) {
  static const std::map<std::string_view, uint8_t, std::less<>> plain = {
      {"BS", 8}, {"Tab", 9}, {"Enter", 13}, {"Esc", 27}};
  static const std::map<std::string_view, uint8_t, std::less<>> extended = {
      {"F1", Scan::F1},
      {"F2", Scan::F2},
      {"F3", Scan::F3},
      {"F4", Scan::F4},
      {"F5", Scan::F5},
      {"F6", Scan::F6},
      {"F7", Scan::F7},
      {"F8", Scan::F8},
      {"F9", Scan::F9},
      {"F10", Scan::F10},
      {"AF1", Scan::AltF1},
      {"AF10", 113},
      {"SF1", 84},
      {"Left", Scan::Left},
      {"Right", Scan::Right},
      {"Up", Scan::Up},
      {"Down", Scan::Down},
      {"Home", Scan::Home},
      {"End", Scan::End},
      {"PgUp", Scan::PgUp},
      {"PgDn", Scan::PgDn},
      {"Ins", Scan::Ins},
      {"Del", Scan::Del},
      {"STab", Scan::ShiftTab},
      {"CEnd", Scan::CtrlEnd}};
  // After a {~}, every later key in this string is 100 hundredths after the one before. With
  // "a{~}bc", a is due at once, b one second later and c one second after b.
  long after = 0;
  for (size_t i = 0; i < script.size(); ++i) {
    uint8_t code = static_cast<uint8_t>(script[i]), scan = 0;
    if (script[i] == '{') {
      const size_t end = script.find('}', i);
      // A '{' without a closing brace aborts the run. A lone '}' is an ordinary key.
      if (end == std::string_view::npos) {
        std::fprintf(stderr, "key script: no closing brace in \"%.*s\"\n",
                     static_cast<int>(script.size()), script.data());
        std::abort();
      }
      const std::string_view name = script.substr(i + 1, end - i - 1);
      // The loop's ++i then steps past the closing brace.
      i = end;
      if (name == "~") {
        after = 100;
        continue;
      }
      if (auto p = plain.find(name); p != plain.end()) {
        code = p->second;
      } else if (auto e = extended.find(name); e != extended.end()) {
        // Named extended keys go in as code 0 with their scan code, which DeliverDueKeys pushes as
        // an extended key.
        code = 0, scan = e->second;
      } else {
        std::fprintf(stderr, "key script: no key named {%.*s}\n", static_cast<int>(name.size()),
                     name.data());
        std::abort();
      }
    }
    ScriptKeyAfter(after, code, scan);
  }
}

// Values of 0 or below turn the stuck check off.
void SetStuckLimit(long hundredths) {
  Script.State.StuckLimit = hundredths;
}

void SetStuckHandler(std::function<void()> handler) {
  Script.State.StuckHandler = std::move(handler);
}
