// Keyboard, cursor, sound and clock services of the message boxes.
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "platform/TextScreen.h"
#include "toolkit/Windows.h"

namespace {
TimeStampBase StampBase = TimeStampBase::Month;
}

void SetTimeStampBase(TimeStampBase base) {
  StampBase = base;
}

void FlushKeys() {
  while (KeyPressed())
    ReadKey();
}

void Beep() {
  for (unsigned hz = 500; hz >= 220; --hz)
    Sound(hz);
  Delay(50);
  NoSound();
}

void SetCursorShape(uint8_t start, uint8_t end) {
  TextScreen& s = Screen();
  s.CursorStart = start;
  s.CursorEnd = end;
  s.Dirty = true;
}

void CursorOn(bool on) {
  if (on)
    SetCursorShape(1, 7);
  else
    SetCursorShape(0x20, 0);
}

int32_t TimeStamp() {
  // Date and time come from two reads: when midnight falls between them the
  // time is read again, so the stamp never jumps a whole day either way.
  DosDate d = GetDate();
  DosTime t = GetTime();
  const DosDate after = GetDate();
  if (after.Day != d.Day) {
    d = after;
    t = GetTime();
  }
  int32_t seconds = (t.Hour * 60 + t.Minute) * 60 + t.Second;
  if (StampBase == TimeStampBase::Month) seconds += d.Day * 86400;
  return seconds * 100 + t.Hundredths;
}
