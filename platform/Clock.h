#pragma once
// DOS date and time of day. The real clock reads the host; the virtual clock
// is set by tests and advances only when the program waits (Idle, Delay).
#include <cstdint>

struct DosDate {
  int Year, Month, Day, DayOfWeek; // DayOfWeek 0 = Sunday
};
struct DosTime {
  int Hour, Minute, Second, Hundredths;
};

DosDate GetDate();
DosTime GetTime();

// Virtual clock control.
void UseVirtualClock(int year, int month, int day, int hour, int minute, int second,
                     int hundredths = 0);
void UseRealClock();
bool VirtualClockActive();
// Moves the virtual clock on (no effect on the real clock).
void AdvanceVirtualClock(long hundredths);
// Milliseconds on a monotonic scale that follows whichever clock is in use.
int64_t MonotonicMs();

// Waits ms milliseconds; input arriving meanwhile is queued.
void Delay(unsigned ms);

// Power-on state: real clock, virtual counters back to zero (tests).
void ResetClock();
