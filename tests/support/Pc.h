#pragma once
// The emulated PC as a test drives it: a fresh machine, keys from a script on
// the virtual clock, and a check that ends a run stuck without input.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The moment a fresh PC's virtual clock starts at.
struct PcStart {
  int Year = 1991, Month = 1, Day = 5, Hour = 12, Minute = 0, Second = 0;
};

// Puts the whole emulated PC into a fresh state: headless front-end reading
// the key script, virtual clock at start, empty keyboard and script, mode 3
// screen of blanks, power-on console, silent speaker, no idle hook, the
// serial kit removed with an answering modem behind every port. The host
// settings (drives, printers, adapter) stay: they belong to the drive.
void ResetPc(const PcStart& start = {});

// Scripted keys. A plain string gives its bytes as ordinary keys.
void ScriptKeys(std::string_view keys);
void ScriptExtended(uint8_t scan);
// Delivers the key once the virtual clock has moved on by afterHundredths
// from the moment the previous scripted key was delivered.
void ScriptKeyAfter(long afterHundredths, uint8_t code, uint8_t scan = 0);
// Keys written as text: plain characters and named keys in braces, {Enter}
// {Esc} {BS} {Tab} {F1}..{F10} {AF1} {AF10} {SF1} {Left} {Right} {Up} {Down}
// {Home} {End} {PgUp} {PgDn} {Ins} {Del} {STab} {CEnd}. After {~} each key
// comes one virtual second after the one before it, so that a box that drops
// waiting keys before it waits still gets them.
void ScriptText(std::string_view script);

// When the script is used up and the program has idled this many virtual
// hundredths without input, the run is stuck: the handler below is called
// (the default aborts with a message showing the screen). 0 turns it off.
void SetStuckLimit(long hundredths);
// Replaces what happens when the run is stuck (tests of the check itself).
void SetStuckHandler(std::function<void()> handler);
