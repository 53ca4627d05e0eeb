#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

#include "platform/Break.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Frontend.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "platform/TextScreen.h"
#include "tests/support/Pc.h"
#include "tests/support/ScreenRead.h"

namespace {

struct Moment {
  int Year, Month, Day, Hour, Minute, Second, Hundredths;
};

void ExpectClockAt(const Moment& m, int dayOfWeek) {
  const DosDate d = GetDate();
  const DosTime t = GetTime();
  EXPECT_EQ(d.Year, m.Year);
  EXPECT_EQ(d.Month, m.Month);
  EXPECT_EQ(d.Day, m.Day);
  EXPECT_EQ(d.DayOfWeek, dayOfWeek);
  EXPECT_EQ(t.Hour, m.Hour);
  EXPECT_EQ(t.Minute, m.Minute);
  EXPECT_EQ(t.Second, m.Second);
  EXPECT_EQ(t.Hundredths, m.Hundredths);
}

TEST(ClockTest, VirtualClockRollsOverMidnightMonthAndYear) {
  struct Case {
    Moment From;
    long Advance;
    Moment To;
    int DayOfWeek;
  };
  const Case cases[] = {
      {{1991, 1, 5, 12, 0, 0, 0}, 0, {1991, 1, 5, 12, 0, 0, 0}, 6},
      {{1991, 1, 5, 23, 59, 59, 99}, 1, {1991, 1, 6, 0, 0, 0, 0}, 0},
      {{1991, 1, 31, 23, 59, 59, 50}, 50, {1991, 2, 1, 0, 0, 0, 0}, 5},
      {{1991, 2, 28, 23, 59, 59, 99}, 1, {1991, 3, 1, 0, 0, 0, 0}, 5},
      {{1992, 2, 28, 23, 0, 0, 0}, 360000, {1992, 2, 29, 0, 0, 0, 0}, 6},
      {{1900, 2, 28, 12, 0, 0, 0}, 8640000, {1900, 3, 1, 12, 0, 0, 0}, 4},
      {{2000, 2, 28, 12, 0, 0, 0}, 8640000, {2000, 2, 29, 12, 0, 0, 0}, 2},
      {{1991, 12, 31, 23, 59, 59, 99}, 1, {1992, 1, 1, 0, 0, 0, 0}, 3},
      {{1991, 1, 5, 12, 0, 0, 0}, 3 * 8640000 + 6123, {1991, 1, 8, 12, 1, 1, 23}, 2},
  };
  for (const Case& c : cases) {
    const Moment& f = c.From;
    SCOPED_TRACE(testing::Message() << f.Year << "-" << f.Month << "-" << f.Day << " " << f.Hour
                                    << ":" << f.Minute << " + " << c.Advance);
    ResetPc();
    UseVirtualClock(f.Year, f.Month, f.Day, f.Hour, f.Minute, f.Second, f.Hundredths);
    AdvanceVirtualClock(c.Advance);
    ExpectClockAt(c.To, c.DayOfWeek);
  }
}

TEST(ClockTest, DelayAndIdleMoveTheVirtualClock) {
  ResetPc({.Hour = 23, .Minute = 59, .Second = 59});
  const int64_t start = MonotonicMs();
  Delay(1000);
  EXPECT_EQ(MonotonicMs() - start, 1000);
  Delay(5); // rounds up to a hundredth
  EXPECT_EQ(MonotonicMs() - start, 1010);
  for (int i = 0; i < 99; ++i)
    Idle();
  EXPECT_EQ(MonotonicMs() - start, 2000);
  EXPECT_EQ(IdleTurns(), 99);
  ExpectClockAt({1991, 1, 6, 0, 0, 1, 0}, 0);
}

// Turned on, a virtual turn takes the whole wait up to IdleTurnLimitMs;
// a fresh PC has it off again.
TEST(ClockTest, VirtualTurnsCanRunToTheirDeadline) {
  struct Case {
    bool ToDeadline;
    int64_t WaitMs; // -1: no deadline
    int64_t Moved;
  };
  const Case cases[] = {{false, 500, 10},
                        {false, -1, 10},
                        {true, 50, 50},
                        {true, 500, IdleTurnLimitMs},
                        {true, -1, IdleTurnLimitMs},
                        {true, 0, 10},
                        {true, 15, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ToDeadline << " " << c.WaitMs);
    ResetPc();
    SetVirtualTurnsToDeadline(c.ToDeadline);
    const int64_t start = MonotonicMs();
    IdleUntil(c.WaitMs < 0 ? NoDeadline : start + c.WaitMs);
    EXPECT_EQ(MonotonicMs() - start, c.Moved);
  }
  ResetPc();
  const int64_t start = MonotonicMs();
  IdleUntil(start + 500);
  EXPECT_EQ(MonotonicMs() - start, 10);
}

TEST(ClockTest, RealClockFollowsTheHost) {
  ResetPc();
  UseRealClock();
  EXPECT_FALSE(VirtualClockActive());
  const time_t host = time(nullptr);
  struct tm local {};
  localtime_r(&host, &local);
  const DosDate d = GetDate();
  EXPECT_EQ(d.Year, local.tm_year + 1900);
  EXPECT_EQ(d.DayOfWeek, local.tm_wday);
  const DosTime t = GetTime();
  EXPECT_GE(t.Hundredths, 0);
  EXPECT_LE(t.Hundredths, 99);
  const long hostSeconds = local.tm_hour * 3600L + local.tm_min * 60 + local.tm_sec;
  const long seconds = t.Hour * 3600L + t.Minute * 60 + t.Second;
  EXPECT_LE(seconds - hostSeconds, 2); // a second may tick between the reads
  EXPECT_GE(seconds - hostSeconds, 0);
  AdvanceVirtualClock(100); // no effect on the real clock
  EXPECT_FALSE(VirtualClockActive());
}

TEST(KeyboardTest, ScriptedKeysAreThereAtOnceAndExtendedKeysGiveZeroThenScan) {
  ResetPc();
  ScriptKeys("ab");
  ScriptExtended(Scan::F1);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), Scan::F1);
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(IdleTurns(), 0);
}

TEST(KeyboardTest, TimedKeysArriveAtTheirVirtualTime) {
  ResetPc();
  const int64_t start = MonotonicMs();
  ScriptKeyAfter(50, 'a');
  ScriptKeyAfter(30, 0, Scan::Up);
  ScriptKeys("z"); // follows the earlier entries
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(MonotonicMs() - start, 500);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), Scan::Up);
  EXPECT_EQ(MonotonicMs() - start, 800);
  EXPECT_EQ(ReadKey(), 'z');
  EXPECT_EQ(MonotonicMs() - start, 800);
}

TEST(KeyboardTest, TimedKeysKeepTheirTimesWhenTheProgramLooksLate) {
  ResetPc();
  const int64_t start = MonotonicMs();
  ScriptKeyAfter(10, 'a');
  ScriptKeyAfter(10, 'b');
  Delay(250); // both due meanwhile
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 'b');
  ScriptKeyAfter(20, 'c'); // counts from when it was scripted
  EXPECT_EQ(ReadKey(), 'c');
  EXPECT_EQ(MonotonicMs() - start, 450);
}

TEST(KeyboardTest, AltLetterScanCodes) {
  EXPECT_EQ(AltLetterScan('q'), Scan::AltQ);
  EXPECT_EQ(AltLetterScan('Q'), Scan::AltQ);
  EXPECT_EQ(AltLetterScan('a'), Scan::AltA);
  EXPECT_EQ(AltLetterScan('m'), Scan::AltM);
  EXPECT_EQ(AltLetterScan('Z'), Scan::AltZ);
  EXPECT_EQ(AltLetterScan('1'), 0);
  EXPECT_EQ(AltLetterScan('@'), 0);
}

TEST(HeadlessTest, StuckRunIsReportedAfterTheLimit) {
  ResetPc();
  int stuck = 0;
  int64_t stuckAt = 0;
  SetStuckHandler([&] {
    ++stuck;
    stuckAt = MonotonicMs();
  });
  SetStuckLimit(500);
  ScriptKeyAfter(300, 'x'); // a pending script is not stuck
  EXPECT_EQ(ReadKey(), 'x');
  for (int i = 0; i < 499; ++i)
    Idle();
  EXPECT_EQ(stuck, 0);
  Idle();
  EXPECT_EQ(stuck, 1);
  EXPECT_EQ(stuckAt, 8000);
}

TEST(HeadlessTest, IdleHookSeesEveryTurn) {
  ResetPc();
  long calls = 0;
  SetIdleHook([&] { ++calls; });
  ScriptKeyAfter(25, 'k');
  EXPECT_EQ(ReadKey(), 'k');
  EXPECT_EQ(calls, 25);
  EXPECT_EQ(IdleTurns(), 25);
}

TEST(HeadlessTest, ScreenHelpersReadRowsAndDump) {
  ResetPc();
  PokeCell(0, 1, 'H', 0x1E);
  PokeCell(1, 1, 'i', 0x1E);
  PokeCell(2, 1, '\xC4', 0x1E);
  EXPECT_EQ(ScreenText(2, 1, 3), "Hi\xC4");
  EXPECT_EQ(ScreenText(2, 79, 85), "  ");
  EXPECT_EQ(ScreenText(26), "");
  EXPECT_EQ(ScreenChar(1, 2), 'H');
  EXPECT_EQ(ScreenAttr(1, 2), 0x1E);
  const std::string dump = ScreenDump();
  EXPECT_NE(dump.find(" 2 Hi\u2500\n"), std::string::npos) << dump;
}

// Records what the PC asks of its front-end.
struct FakeFrontend : Frontend {
  std::vector<int> Timeouts;
  std::vector<std::vector<int>> Fds;
  std::vector<std::vector<short>> Events;
  std::vector<unsigned> Tones;
  int Presents = 0;
  bool PushOnWait = false;
  void Present() override {
    ++Presents;
    Screen().Dirty = false;
  }
  bool WaitInput(int timeoutMs, const pollfd* fds, int count) override {
    Timeouts.push_back(timeoutMs);
    Fds.emplace_back();
    Events.emplace_back();
    for (int i = 0; i < count; ++i) {
      Fds.back().push_back(fds[i].fd);
      Events.back().push_back(fds[i].events);
    }
    if (PushOnWait) PushKey('w');
    return PushOnWait;
  }
  void SpeakerChanged(unsigned hz) override { Tones.push_back(hz); }
};

// A fresh PC whose front-end (which the PC owns) is a FakeFrontend.
FakeFrontend& FreshPcWithFakeFrontend() {
  ResetPc();
  auto owned = std::make_unique<FakeFrontend>();
  FakeFrontend& fake = *owned;
  InstallFrontend(std::move(owned));
  return fake;
}

TEST(FrontendTest, KeyPressedGivesTheFrontEndAZeroTimeoutChance) {
  FakeFrontend& fake = FreshPcWithFakeFrontend();
  EXPECT_FALSE(KeyPressed());
  fake.PushOnWait = true;
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(fake.Timeouts, (std::vector<int>{0, 0}));
  EXPECT_EQ(ReadKey(), 'w');
  ResetPc();
}

TEST(FrontendTest, IdlePresentsThenWaitsOnRegisteredDescriptors) {
  FakeFrontend& fake = FreshPcWithFakeFrontend();
  int a[2], b[2];
  ASSERT_EQ(pipe(a), 0);
  ASSERT_EQ(pipe(b), 0);
  AddIdleDescriptor(a[0]);
  AddIdleDescriptor(b[0]);
  AddIdleDescriptor(a[0]);
  UseRealClock();
  Idle();
  EXPECT_EQ(fake.Presents, 1);
  ASSERT_EQ(fake.Timeouts.size(), 1u);
  EXPECT_GT(fake.Timeouts[0], 0); // a real turn sleeps in the front-end
  EXPECT_EQ(fake.Fds[0], (std::vector<int>{a[0], b[0]}));
  RemoveIdleDescriptor(a[0]);
  UseVirtualClock(1991, 1, 5, 12, 0, 0);
  Idle();
  EXPECT_EQ(fake.Fds[1], (std::vector<int>{b[0]}));
  EXPECT_EQ(GetTime().Hundredths, 1);
  Sound(440);
  NoSound();
  EXPECT_EQ(fake.Tones, (std::vector<unsigned>{440, 0}));
  for (int fd : {a[0], a[1], b[0], b[1]})
    close(fd);
  ResetPc();
}

// Text that keeps arriving is drawn every PresentBatchMs by a loop that asks
// for keys, never once per byte and never not at all.
TEST(FrontendTest, BusyLoopPresentsInBatches) {
  struct Step {
    long AdvanceHundredths;
    bool Write;
    int Presents; // in all, after KeyPressed()
  };
  const Step steps[] = {
      {0, true, 0},  // just drawn: not yet
      {1, true, 0},  // 10 ms
      {1, true, 1},  // 20 ms: due
      {1, true, 1},  // 30 ms
      {2, false, 2}, // 50 ms: the rest of the last write
      {5, false, 2}, // nothing new: nothing drawn
      {1, true, 2},  // clean until now, so the batch starts here
      {2, true, 3},
  };
  FakeFrontend& fake = FreshPcWithFakeFrontend();
  PresentScreen();
  fake.Presents = 0;
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(n);
    AdvanceVirtualClock(step.AdvanceHundredths);
    if (step.Write) PokeCell(n % 80, 0, static_cast<uint8_t>('a' + n), 0x07);
    ++n;
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(fake.Presents, step.Presents);
  }
  ResetPc();
}

// A wait that begins just after a picture, with changes since, sleeps only
// until the next picture is due and shows them then.
TEST(FrontendTest, AWaitRightAfterAPictureShowsChangesWhenDue) {
  FakeFrontend& fake = FreshPcWithFakeFrontend();
  UseRealClock();
  PresentScreen();
  PokeCell(0, 0, 'x', 0x07);
  Idle();
  EXPECT_EQ(fake.Presents, 1);
  ASSERT_EQ(fake.Timeouts.size(), 1u);
  EXPECT_LE(fake.Timeouts[0], PresentBatchMs);
  usleep(PresentBatchMs * 1000);
  Idle();
  EXPECT_EQ(fake.Presents, 2);
  EXPECT_GT(fake.Timeouts[1], PresentBatchMs); // nothing more to show
  ResetPc();
}

// A descriptor the program leaves unread (or whose peer is gone) would end
// every idle turn at once; such a turn sleeps on the rest instead.
TEST(FrontendTest, IdleWaitsOnlyOnDescriptorsWithNothingPending) {
  enum class Line { Empty, Unread, PeerGone };
  struct Case {
    Line State;
    bool Watched;
  };
  const Case cases[] = {{Line::Empty, true}, {Line::Unread, false}, {Line::PeerGone, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.State));
    FakeFrontend& fake = FreshPcWithFakeFrontend();
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    if (c.State == Line::Unread) {
      ASSERT_EQ(write(p[1], "x", 1), 1);
    }
    if (c.State == Line::PeerGone) {
      close(p[1]);
      p[1] = -1;
    }
    AddIdleDescriptor(p[0]);
    UseRealClock();
    Idle();
    ASSERT_EQ(fake.Fds.size(), 1u);
    EXPECT_EQ(fake.Fds[0], c.Watched ? std::vector<int>{p[0]} : std::vector<int>{});
    EXPECT_GT(fake.Timeouts[0], 0);
    close(p[0]);
    if (p[1] >= 0) close(p[1]);
  }
  ResetPc();
}

// A program that runs for days must not grow without end by beeping.
TEST(SpeakerTest, LogKeepsTheRecentTones) {
  ResetPc();
  for (unsigned i = 0; i < 200000; ++i)
    Sound(100 + i % 1000);
  EXPECT_LE(SpeakerLog().size(), 65536u);
  EXPECT_GE(SpeakerLog().size(), 1000u);
  EXPECT_EQ(SpeakerLog().back().Hz, 100u + 199999u % 1000u);
  EXPECT_EQ(SpeakerHz(), SpeakerLog().back().Hz);
  ResetPc();
}

TEST(HeadlessTest, ResetPcGivesAFreshMachine) {
  ResetPc();
  Screen().Mode = 7;
  PokeCell(3, 3, 'X', 0x70);
  Screen().CursorCol = 40;
  PushKey('k');
  ScriptKeyAfter(100, 'l');
  Sound(1000);
  Idle();
  SetIdleHook([] { FAIL() << "hook survived ResetPc"; });
  AddIdleDescriptor(0);
  ResetPc({1995, 6, 7, 8, 9, 10});
  EXPECT_EQ(CurrentTextMode(), 3);
  EXPECT_EQ(ScreenChar(4, 4), ' ');
  EXPECT_EQ(Screen().CursorCol, 1);
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(SpeakerLog().empty());
  EXPECT_EQ(SpeakerHz(), 0u);
  EXPECT_EQ(IdleTurns(), 0);
  EXPECT_EQ(MonotonicMs(), 0);
  ExpectClockAt({1995, 6, 7, 8, 9, 10, 0}, 3);
  for (int i = 0; i < 200; ++i)
    Idle();
  EXPECT_FALSE(KeyPressed()); // the old script is gone
}

} // namespace

namespace {

// On the real clock a turn sleeps until the deadline it was given, a wait
// for keys alone until a key, and an undeclared turn at most
// IdleTurnLimitMs; keys ready at once cost no sleep at all.
TEST(IdleTest, TurnsSleepUntilTheirDeadline) {
  FakeFrontend& fake = FreshPcWithFakeFrontend();
  UseRealClock();
  IdleUntil(MonotonicMs() + 5000);
  IdleUntil(NoDeadline);
  IdleUntil(MonotonicMs() - 10);
  Idle();
  ASSERT_EQ(fake.Timeouts.size(), 4u);
  EXPECT_GT(fake.Timeouts[0], 4900);
  EXPECT_LE(fake.Timeouts[0], 5000);
  EXPECT_LT(fake.Timeouts[1], 0);
  EXPECT_EQ(fake.Timeouts[2], 0);
  EXPECT_GT(fake.Timeouts[3], IdleTurnLimitMs - 10);
  EXPECT_LE(fake.Timeouts[3], IdleTurnLimitMs);
  fake.Timeouts.clear();
  fake.PushOnWait = true;
  EXPECT_EQ(ReadKey(), 'w');
  EXPECT_EQ(fake.Timeouts, (std::vector<int>{0})); // KeyPressed's look
  ResetPc();
}

// A line can ask to wake the program for bytes to read, for room to write,
// or both; asking again changes what it waits for, in its place.
TEST(IdleTest, WatchedDescriptorsCarryTheirInterest) {
  FakeFrontend& fake = FreshPcWithFakeFrontend();
  int a[2], b[2];
  ASSERT_EQ(pipe(a), 0);
  ASSERT_EQ(pipe(b), 0);
  // Fill b's pipe so that its write end has no room.
  fcntl(b[1], F_SETFL, O_NONBLOCK);
  char block[4096] = {};
  while (write(b[1], block, sizeof block) > 0) {
  }
  WatchDescriptor(a[0], IdleRead);
  WatchDescriptor(b[1], IdleWrite);
  Idle();
  WatchDescriptor(a[0], IdleRead | IdleWrite);
  Idle();
  WatchDescriptor(a[1], IdleWrite); // has room already: no reason to wake
  UnwatchDescriptor(b[1]);
  Idle();
  ASSERT_EQ(fake.Fds.size(), 3u);
  EXPECT_EQ(fake.Fds[0], (std::vector<int>{a[0], b[1]}));
  EXPECT_EQ(fake.Events[0], (std::vector<short>{POLLIN, POLLOUT}));
  EXPECT_EQ(fake.Fds[1], (std::vector<int>{a[0], b[1]}));
  EXPECT_EQ(fake.Events[1], (std::vector<short>{POLLIN | POLLOUT, POLLOUT}));
  EXPECT_EQ(fake.Fds[2], (std::vector<int>{a[0]}));
  for (int fd : {a[0], a[1], b[0], b[1]})
    close(fd);
  ResetPc();
}

} // namespace

namespace {

int BreaksHandled = 0;
void CountBreak() {
  ++BreaksHandled;
}

// Ctrl-C acts at the next look at the keyboard or wait: the break handler
// runs while the break check is on; with it off the break is forgotten.
TEST(BreakTest, CtrlCFollowsTheBreakCheck) {
  struct Case {
    bool CheckBreak;
    std::function<void()> Look;
    int Handled;
  };
  const Case cases[] = {
      {true, [] { KeyPressed(); }, 1},
      {true, [] { Idle(); }, 1},
      {false, [] { KeyPressed(); }, 0},
      {false, [] { Idle(); }, 0},
  };
  SetBreakHandler(CountBreak);
  for (const Case& c : cases) {
    ResetPc();
    BreaksHandled = 0;
    Console().CheckBreak = c.CheckBreak;
    NoteBreak();
    c.Look();
    EXPECT_EQ(BreaksHandled, c.Handled);
    // Noted once, acted on (or dropped) once.
    Console().CheckBreak = true;
    c.Look();
    EXPECT_EQ(BreaksHandled, c.Handled);
  }
  SetBreakHandler(nullptr);
  ResetPc();
}

} // namespace
