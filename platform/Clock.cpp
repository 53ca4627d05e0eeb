/*
 * Serves DOS date and time either from the host or from a virtual clock held in one static state
 * that moves only when advanced. The virtual clock keeps a calendar date plus hundredths since
 * midnight, which roll over into the next day through NextDay. A separate running tick count feeds
 * MonotonicMs. Delay presents the screen first, then either advances the virtual clock or waits on
 * front-end input.
 */
#include "platform/Clock.h"

#include <ctime>

#include "platform/Frontend.h"

namespace {
constexpr long HundredthsPerDay = 8640000;

struct ClockState {
  bool Virtual = false;
  int Year = 1980, Month = 1, Day = 1;
  long DayHundredths = 0; // since midnight
  int64_t Ticks = 0;      // hundredths advanced in all, for MonotonicMs
};
ClockState TheClock;

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeap(year)) return 29;
  return Days[(month - 1) % 12];
}

int DayOfWeek(int year, int month, int day) {
  static constexpr int Offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as months of the previous year, so a leap day falls after them;
  // 2024-03-01 gives 2024+506-20+5+2+1 = 2518, and 2518 % 7 = 5, a Friday.
  if (month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + Offsets[month - 1] + day) % 7;
}

void NextDay(ClockState& c) {
  if (++c.Day <= DaysInMonth(c.Year, c.Month)) return;
  c.Day = 1;
  if (++c.Month <= 12) return;
  c.Month = 1;
  ++c.Year;
}

void RealNow(struct tm& local, long& hundredths) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  localtime_r(&ts.tv_sec, &local);
  // Nanoseconds truncate to hundredths: 999,999,999 ns gives 99.
  hundredths = ts.tv_nsec / 10000000;
}

int64_t RealMonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
} // namespace

DosDate GetDate() {
  if (TheClock.Virtual)
    return DosDate{TheClock.Year, TheClock.Month, TheClock.Day,
                   DayOfWeek(TheClock.Year, TheClock.Month, TheClock.Day)};
  struct tm local {};
  long hundredths = 0;
  RealNow(local, hundredths);
  return DosDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

DosTime GetTime() {
  if (TheClock.Virtual) {
    const long t = TheClock.DayHundredths;
    // Example: 4,530,150 hundredths is 12:35:01.50.
    return DosTime{static_cast<int>(t / 360000), static_cast<int>(t / 6000 % 60),
                   static_cast<int>(t / 100 % 60), static_cast<int>(t % 100)};
  }
  struct tm local {};
  long hundredths = 0;
  RealNow(local, hundredths);
  // A leap second shows as the last second of its minute, as DOS would.
  return DosTime{local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                 static_cast<int>(hundredths)};
}

void UseVirtualClock(int year, int month, int day, int hour, int minute, int second,
                     int hundredths) {
  ClockState& c = TheClock;
  c.Virtual = true;
  c.Year = year;
  c.Month = month < 1 ? 1 : month > 12 ? 12 : month;
  // The day is clamped to the month's length, so 2023-02-30 becomes 2023-02-28.
  c.Day = day < 1 ? 1 : day > DaysInMonth(c.Year, c.Month) ? DaysInMonth(c.Year, c.Month) : day;
  // Time fields are not clamped: a negative total becomes midnight, and hour 25 rolls to 01:00 of
  // the next day in the loop below.
  long t = ((hour * 60L + minute) * 60 + second) * 100 + hundredths;
  c.DayHundredths = t < 0 ? 0 : t;
  while (c.DayHundredths >= HundredthsPerDay) {
    c.DayHundredths -= HundredthsPerDay;
    NextDay(c);
  }
}

void UseRealClock() {
  TheClock.Virtual = false;
}

bool VirtualClockActive() {
  return TheClock.Virtual;
}

void AdvanceVirtualClock(long hundredths) {
  ClockState& c = TheClock;
  if (!c.Virtual || hundredths <= 0) return;
  // Ticks never wrap at midnight, so MonotonicMs never steps back.
  c.Ticks += hundredths;
  c.DayHundredths += hundredths;
  while (c.DayHundredths >= HundredthsPerDay) {
    c.DayHundredths -= HundredthsPerDay;
    NextDay(c);
  }
}

int64_t MonotonicMs() {
  return TheClock.Virtual ? TheClock.Ticks * 10 : RealMonotonicMs();
}

void Delay(unsigned ms) {
  PresentScreen();
  if (TheClock.Virtual) {
    // Rounded up to whole hundredths: 15 ms advances the clock by 2.
    AdvanceVirtualClock((static_cast<long>(ms) + 9) / 10);
    return;
  }
  // Only the keyboard is watched: the serial line keeps its bytes until the
  // program asks for them again.
  const int64_t end = RealMonotonicMs() + ms;
  // The clock is read again after each wait, and the loop waits for whatever remains, so an early
  // return does not shorten the delay.
  for (int64_t now = RealMonotonicMs(); now < end; now = RealMonotonicMs())
    CurrentFrontend().WaitInput(static_cast<int>(end - now), nullptr, 0);
}

void ResetClock() {
  TheClock = ClockState{};
}
