/*
 * Runs the toolkit's error and message boxes against scripted keys, a virtual clock and a speaker
 * log, and checks both what the box showed while it waited and what it left behind. BoxWatch puts
 * an idle hook on the wait loop that records row 22 the first time the box idles. That record is
 * needed because the box has already closed by the time ErrorBox or MessageBox returns. Snapshot
 * comparisons taken before and after check that every covered cell is put back. Further tests pin
 * down Beep, the two TimeStamp bases, cursor shapes and FlushKeys.
 */
#include <gtest/gtest.h>

#include <string>

#include "ToolkitFixture.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"

namespace {

using MessageBoxTest = ToolkitTest;

// What row 22 showed while the box waited.
struct BoxWatch {
  // Row stays empty until the first idle call, and the hook checks this so that only the first
  // waiting moment is recorded.
  std::string Row;
  uint8_t Attr = 0;
  bool CheckBreak = true;
  // Must be called before the box opens, since the hook runs only while the box waits.
  void Arm() {
    SetIdleHook([this] {
      if (Row.empty()) {
        Row = ScreenText(22);
        // A cell inside the box on row 22, whose attribute gives the box's colours.
        Attr = ScreenAttr(10, 22);
        CheckBreak = Console().CheckBreak;
      }
    });
  }
};

TEST_F(MessageBoxTest, ErrorBoxTimesOut) {
  PaintScreen();
  const auto before = Snapshot();
  BoxWatch watch;
  watch.Arm();
  const int32_t start = TimeStamp();
  ErrorBox("Disk full", 1, 1000, Stack);
  // TimeStamp counts hundredths, so the box must outlast its 1000-unit time out by less than 20.
  const int32_t took = TimeStamp() - start;
  EXPECT_GT(took, 1000);
  EXPECT_LT(took, 1020);
  const std::string shown = "Disk full - Press any key to Continue";
  // Interior column (72 - len) div 2 - 1, interior starts at screen column 6.
  const int col = 6 + (72 - static_cast<int>(shown.size())) / 2 - 1 - 1;
  // For the 37-character text, 6 + (72 - 37) / 2 - 1 - 1 = 21, so the text starts at index 20 of
  // the row string.
  EXPECT_EQ(watch.Row.substr(col - 1, shown.size()), shown);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Stack.Count, 1);
}

TEST_F(MessageBoxTest, ErrorBoxEndsOnAnyKeyAndLeavesNonePending) {
  ScriptKeys("z"); // typed before the box: dropped
  // An extended key arriving after 300 hundredths ends the box well before its time out, and both
  // of its bytes must be consumed.
  ScriptKeyAfter(300, 0, Scan::F1);
  const int32_t start = TimeStamp();
  ErrorBox("x", 1, 1000, Stack);
  EXPECT_LT(TimeStamp() - start, 1000);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(MessageBoxTest, ErrorBoxWithoutTimeOutWaitsForAKey) {
  // A time out of 0 sets no limit, so only the key arriving after 5000 hundredths closes the box.
  ScriptKeyAfter(5000, 'k');
  const int32_t start = TimeStamp();
  ErrorBox("x", 0, 0, Stack);
  EXPECT_GE(TimeStamp() - start, 5000);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(MessageBoxTest, BeepOnlyWhenFlagIsOne) {
  // Flags 2 and 255 stay silent as well: only exactly 1 beeps.
  for (uint8_t flag : {0, 2, 255}) {
    ClearSpeakerLog();
    ErrorBox("x", flag, 10, Stack);
    EXPECT_TRUE(SpeakerLog().empty()) << int(flag);
  }
  ClearSpeakerLog();
  ErrorBox("x", 1, 10, Stack);
  EXPECT_FALSE(SpeakerLog().empty());
}

TEST_F(MessageBoxTest, BeepFallsFrom500To220AndStops) {
  ClearSpeakerLog();
  Beep();
  const auto& log = SpeakerLog();
  // One entry for each Hz from 500 down to 220 (281 entries), plus the final 0 that stops the
  // tone: 500 - 220 + 2 = 282.
  ASSERT_EQ(log.size(), 500u - 220u + 2u);
  for (unsigned i = 0; i <= 280; ++i)
    EXPECT_EQ(log[i].Hz, 500 - i);
  EXPECT_EQ(log.back().Hz, 0u);
  // The lowest tone is held for at least 50 ms before silence.
  EXPECT_GE(log.back().AtMs - log[280].AtMs, 50);
  EXPECT_EQ(SpeakerHz(), 0u);
}

TEST_F(MessageBoxTest, LongTextStartsAtColumnOneAndWrapsInItsRow) {
  const std::string tail = " - Press any key to Continue";
  struct Case {
    size_t Len;
    std::string Interior; // the 70 interior cells while the box waits
  };
  const Case cases[] = {
      // (72 - 68) div 2 - 1 = 1.
      {40, std::string(40, 'm') + tail + std::string(2, ' ')},
      // 69 characters from column 1.
      {41, std::string(41, 'm') + tail + " "},
      // The 70th character fills the row: it scrolls away.
      {42, std::string(70, ' ')},
      // What passes the row's end is all that stays.
      {50, "Continue" + std::string(62, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Len);
    BoxWatch watch;
    watch.Arm();
    ErrorBox(std::string(c.Len, 'm'), 0, 10, Stack);
    // Index 5 is screen column 6, where the 70 interior cells begin.
    EXPECT_EQ(watch.Row.substr(5, 70), c.Interior);
  }
}

// Whatever the flag was before, it is off while the box waits and is restored afterwards.
TEST_F(MessageBoxTest, CtrlBreakCheckIsOffWhileTheBoxWaits) {
  for (bool before : {true, false}) {
    Console().CheckBreak = before;
    BoxWatch watch;
    watch.Arm();
    ErrorBox("x", 0, 10, Stack);
    EXPECT_FALSE(watch.CheckBreak);
    EXPECT_EQ(Console().CheckBreak, before);
  }
}

TEST_F(MessageBoxTest, KeysTypedDuringTheBeepAreDropped) {
  ScriptKeyAfter(2, 'z'); // arrives while the tone falls
  const int32_t start = TimeStamp();
  ErrorBox("x", 1, 500, Stack);
  // The box still runs past its time out, so the key typed during the beep was dropped rather than
  // ending it.
  EXPECT_GT(TimeStamp() - start, 500);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(MessageBoxTest, TimeOutAcrossMidnightFollowsTheTimeStampBase) {
  // From the start of the month the count goes on past midnight; from
  // midnight it starts again, so only a key closes the box.
  for (TimeStampBase base : {TimeStampBase::Month, TimeStampBase::Midnight}) {
    SCOPED_TRACE(base == TimeStampBase::Month ? "month" : "midnight");
    // Five seconds before midnight with a 10-second time out. Under the month base the box closes
    // at 00:00:05. Under the midnight base the key at 6000 hundredths closes it at 00:00:55.
    UseVirtualClock(1991, 1, 5, 23, 59, 55);
    SetTimeStampBase(base);
    const bool month = base == TimeStampBase::Month;
    if (!month) ScriptKeyAfter(6000, 'k');
    ErrorBox("x", 0, 1000, Stack);
    const DosTime t = GetTime();
    EXPECT_EQ(GetDate().Day, 6);
    EXPECT_EQ(t.Minute * 60 + t.Second, month ? 5 : 55);
  }
}

TEST_F(MessageBoxTest, MessageBoxRestoresCursorAndAttribute) {
  WindowSpec w;
  w.Left = 3, w.Top = 3, w.Width = 60, w.Height = 10;
  w.Back = Blue, w.Fore = White;
  uint8_t skip = 0;
  OpenWindow(w, skip, Stack);
  GotoXY(7, 4);
  TextColor(Yellow);
  TextBackground(Green);
  const uint8_t attr = Console().TextAttr;
  PaintScreen();
  const auto before = Snapshot();
  BoxWatch watch;
  watch.Arm();
  ScriptKeyAfter(100, 'q');
  MessageBox("Saved", 1, Stack);
  EXPECT_NE(watch.Row.find("Saved - Press any key to Continue"), std::string::npos);
  // The box cell combines the window's blue background with the current yellow foreground.
  EXPECT_EQ(watch.Attr, Blue * 16 + Yellow);
  EXPECT_EQ(WhereX(), 7);
  EXPECT_EQ(WhereY(), 4);
  EXPECT_EQ(Console().TextAttr, attr);
  EXPECT_TRUE(Console().CheckBreak);
  EXPECT_EQ(Snapshot(), before);
  // The opened window is still on the stack, giving a count of 2.
  EXPECT_EQ(Stack.Count, 2);
  EXPECT_FALSE(KeyPressed());
}

// Over the bare screen the viewport stays at the full screen and the cursor stays where it was.
TEST_F(MessageBoxTest, MessageBoxOverTheBareScreenKeepsTheViewport) {
  GotoXY(40, 12);
  ScriptKeyAfter(10, 'q');
  MessageBox("Hi", 0, Stack);
  EXPECT_EQ(Console().WinLeft, 1);
  EXPECT_EQ(Console().WinBottom, 25);
  EXPECT_EQ(WhereX(), 40);
  EXPECT_EQ(WhereY(), 12);
}

TEST_F(MessageBoxTest, MonochromeErrorBoxIsWhiteOnBlack) {
  SetTextMode(7);
  InitScreen();
  EXPECT_EQ(VideoSeg, 0xB000);
  BoxWatch watch;
  watch.Arm();
  ErrorBox("x", 0, 10, Stack);
  EXPECT_EQ(watch.Attr, 0x0F);
}

TEST_F(MessageBoxTest, TimeStampBases) {
  UseVirtualClock(1991, 1, 5, 12, 0, 0, 7);
  // The month base counts the day of the month itself as whole days: (5 * 86400 + 12 * 3600) * 100
  // + 7 = 47520007.
  EXPECT_EQ(TimeStamp(), (5 * 86400 + 12 * 3600) * 100 + 7);
  SetTimeStampBase(TimeStampBase::Midnight);
  EXPECT_EQ(TimeStamp(), 12 * 3600 * 100 + 7);
}

TEST_F(MessageBoxTest, CursorShapes) {
  CursorOn(false);
  EXPECT_TRUE(CursorHidden());
  EXPECT_EQ(Screen().CursorStart, 0x20);
  EXPECT_EQ(Screen().CursorEnd, 0);
  CursorOn(true);
  EXPECT_FALSE(CursorHidden());
  EXPECT_EQ(Screen().CursorStart, 1);
  EXPECT_EQ(Screen().CursorEnd, 7);
  SetCursorShape(6, 7);
  EXPECT_EQ(Screen().CursorStart, 6);
}

// Both the plain key and the extended key are dropped.
TEST_F(MessageBoxTest, FlushKeysDropsAll) {
  PushKey('a');
  PushExtendedKey(Scan::F2);
  FlushKeys();
  EXPECT_FALSE(KeyPressed());
}

} // namespace
