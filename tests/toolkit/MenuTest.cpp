/*
 * Exercises RunMenu and CloseMenu on a seven-item menu. Each test queues keys with ScriptKeys or
 * ScriptExtended, calls RunMenu with the starting item in selected, then checks the returned item,
 * where the bar ended, any speaker output and screen cells. RunMenu leaves its window open, so
 * most tests finish with CloseMenu, which brings the window stack back to one entry and restores
 * the screen. An optional handler gets the keys listed in HandlerKeys and HandlerScans and may
 * rewrite them before the menu acts. An idle hook or a delayed key lets a test look at the screen
 * while the menu waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "toolkit/Menu.h"

namespace {

// Items are numbered from 1 with hot keys '1' to '7'; width and height are parameters so layout
// tests can vary the cells.
MenuSpec SevenItems(uint16_t columns, uint16_t height, uint16_t width) {
  MenuSpec m;
  m.Left = 10, m.Top = 4, m.Width = width, m.Height = height, m.Columns = columns;
  m.FrameBack = Blue, m.Back = Cyan, m.Fore = White, m.BarFore = Yellow;
  m.Title = "Main";
  m.Count = 7;
  const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf"};
  for (int k = 1; k <= 7; ++k) {
    m.Items[k] = names[k - 1];
    m.HotKeys[k] = static_cast<char>('0' + k);
  }
  return m;
}

// A step of a scripted run: an ordinary key or an extended one.
struct Key {
  // Code 0 marks an extended key whose scan code is in Scan; otherwise Code is the character
  // typed.
  uint8_t Code, Scan;
};
constexpr Key K(char c) {
  return {static_cast<uint8_t>(c), 0};
}
constexpr Key X(uint8_t scan) {
  return {0, scan};
}

struct MenuCase {
  const char* Name;
  uint16_t Columns, Height;
  int Start;
  std::vector<Key> Keys;
  // Result is what RunMenu returns and Selected where selected ends; they differ only when Esc
  // returns 0 and still stores the bar.
  int Result, Selected;
  bool Beeps;
};

using MenuTest = ToolkitTest;

TEST_F(MenuTest, Keys) {
  // With 2 columns and height 5 each column holds five rows, so Right from 2 reaches 7, Right from
  // 3 has no item and stays, Left from 4 is already in the first column; a start of 0 is taken as
  // item 1.
  const MenuCase cases[] = {
      {"enter keeps start", 1, 7, 4, {K('\r')}, 4, 4, false},
      {"up wraps", 1, 7, 1, {X(Scan::Up), K('\r')}, 7, 7, false},
      {"down wraps", 1, 7, 7, {X(Scan::Down), K('\r')}, 1, 1, false},
      {"home and end", 1, 7, 4, {X(Scan::End), X(Scan::Home), X(Scan::Down), K('\r')}, 2, 2, false},
      {"left right one column", 1, 7, 2, {X(Scan::Left), X(Scan::Right), K('\r')}, 2, 2, false},
      {"right from 2", 2, 5, 2, {X(Scan::Right), K('\r')}, 7, 7, false},
      {"right from 3 stays", 2, 5, 3, {X(Scan::Right), K('\r')}, 3, 3, false},
      {"left from 7", 2, 5, 7, {X(Scan::Left), K('\r')}, 2, 2, false},
      {"left from 4 stays", 2, 5, 4, {X(Scan::Left), K('\r')}, 4, 4, false},
      {"hot key", 1, 7, 1, {K('3')}, 3, 3, false},
      {"other extended key beeps", 1, 7, 1, {X(Scan::F5), K('\r')}, 1, 1, true},
      {"no hot key beeps", 1, 7, 1, {K('9'), K('\r')}, 1, 1, true},
      {"esc stores the bar", 1, 7, 2, {X(Scan::Down), K(27)}, 0, 3, false},
      {"start out of range", 1, 7, 0, {K('\r')}, 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    MenuSpec m = SevenItems(c.Columns, c.Height, 40);
    for (const Key& k : c.Keys) {
      // Extended and ordinary keys go into the same queue in row order.
      if (k.Code == 0)
        ScriptExtended(k.Scan);
      else
        ScriptKeys(std::string(1, static_cast<char>(k.Code)));
    }
    ClearSpeakerLog();
    int selected = c.Start;
    EXPECT_EQ(RunMenu(m, selected, 0, Stack, nullptr), c.Result);
    EXPECT_EQ(selected, c.Selected);
    EXPECT_EQ(!SpeakerLog().empty(), c.Beeps);
    EXPECT_FALSE(KeyPressed());
    // Each row closes its menu so the next row starts with the stack back to one entry.
    CloseMenu(m, Stack);
    EXPECT_EQ(Stack.Count, 1);
  }
}

// Letter hot keys are compared in upper case, so 'b' matches 'B', and when two items share the key
// the later item, 5, wins.
TEST_F(MenuTest, LetterHotKeysMatchInUpperCaseLastOneCounts) {
  MenuSpec m = SevenItems(1, 7, 40);
  m.HotKeys[2] = 'B';
  m.HotKeys[5] = 'B';
  ScriptKeys("b");
  int selected = 1;
  EXPECT_EQ(RunMenu(m, selected, 0, Stack, nullptr), 5);
  EXPECT_EQ(selected, 5);
}

TEST_F(MenuTest, LayoutAndBar) {
  PaintScreen();
  const auto before = Snapshot();
  MenuSpec m = SevenItems(2, 5, 40);
  m.Items[6] = "A very long item text that is cut";
  // ColWidth = 40 div 2 - 2 - 1 = 17; columns start at interior 1 and 21.
  std::string during7, during1;
  uint8_t markAttr = 0, barAttr = 0;
  // Captures the screen only on the first idle turn, while the menu waits for the delayed Enter;
  // later turns leave the captured values alone.
  SetIdleHook([&] {
    if (during1.empty()) {
      during1 = ScreenText(5, 11, 50);
      markAttr = ScreenAttr(31, 5);
      barAttr = ScreenAttr(32, 5);
    }
  });
  ScriptKeyAfter(10, '\r');
  int selected = 6;
  ASSERT_EQ(RunMenu(m, selected, 0, Stack, nullptr), 6);
  // Row 1 of the interior (screen row 5): items 1 and 6.
  EXPECT_EQ(during1.substr(0, 19), " Alpha             ");
  // Item 6 (second column, first row) under the bar: marks blink while the
  // menu waits.
  EXPECT_EQ(markAttr, Blue * 16 + White + Blink);
  EXPECT_EQ(barAttr, Blue * 16 + Yellow);
  // After Enter the marks are steady.
  EXPECT_EQ(ScreenChar(31, 5), 0x10);
  EXPECT_EQ(ScreenAttr(31, 5), Blue * 16 + White);
  // The bar shows its text upper-cased and cut to 17 cells, between the marks at columns 31 and
  // 49.
  EXPECT_EQ(ScreenText(5, 32, 48), "A VERY LONG ITEM ");
  EXPECT_EQ(ScreenChar(49, 5), 0x11);
  // Item 2, not selected: blank, text, filler and blank on Back.
  EXPECT_EQ(ScreenText(6, 11, 17), " Bravo ");
  EXPECT_EQ(ScreenAttr(11, 6), Cyan * 16 + White);
  // Default help for more than one column.
  EXPECT_NE(ScreenText(11).find("<Up> <Down> <Left> <Right>"), std::string::npos);
  EXPECT_NE(ScreenText(12).find("<Home> <End> <Return> <Esc>"), std::string::npos);
  EXPECT_EQ(ScreenChar(10, 10), 0xC3);
  EXPECT_EQ(ScreenChar(10, 13), 0xC0);
  EXPECT_TRUE(Screen().CursorStart == 1 && Screen().CursorEnd == 7);
  CloseMenu(m, Stack);
  // CloseMenu restores every cell painted before the menu opened.
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MenuTest, UnhighlightedItemIsRedrawnPlain) {
  MenuSpec m = SevenItems(1, 7, 30);
  ScriptExtended(Scan::Down);
  ScriptKeys("\r");
  int selected = 1;
  ASSERT_EQ(RunMenu(m, selected, 0, Stack, nullptr), 2);
  // ColWidth = 30 - 1 - 1 = 28: blank, text, 28 - 5 - 1 blanks, blank.
  EXPECT_EQ(ScreenText(5, 11, 40), " Alpha" + std::string(23, ' ') + " ");
  EXPECT_EQ(ScreenAttr(11, 5), Cyan * 16 + White);
  EXPECT_EQ(ScreenChar(11, 6), 0x10);
  EXPECT_EQ(ScreenText(6, 12, 16), "BRAVO");
  // The bar: BarFore filler up to ColWidth - 1, the left mark after it.
  EXPECT_EQ(ScreenText(6, 17, 38), std::string(22, ' '));
  EXPECT_EQ(ScreenAttr(38, 6), Blue * 16 + Yellow);
  EXPECT_EQ(ScreenChar(39, 6), 0x11);
  EXPECT_EQ(ScreenAttr(39, 6), Blue * 16 + White);
  EXPECT_EQ(ScreenAttr(40, 6), Cyan * 16 + White); // the cell's last blank stays
  // Cursor back on the cell's start; the bar's background stays current.
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 2);
  EXPECT_EQ(Console().TextAttr, Blue * 16 + White);
  // A one-column menu's default help omits <Left> and <Right>.
  EXPECT_NE(ScreenText(13).find("<Up> <Down>"), std::string::npos);
  EXPECT_EQ(ScreenText(13).find("<Left>"), std::string::npos);
}

TEST_F(MenuTest, OwnHelpLinesAreKept) {
  MenuSpec m = SevenItems(1, 7, 30);
  // With ExtraLines set, the help area shows the caller's line, and the frame cell checked below
  // sits at row 14.
  m.ExtraLines = 2;
  m.Lines[0] = "Alt-X to leave";
  ScriptKeys("\x1b");
  int selected = 1;
  RunMenu(m, selected, 0, Stack, nullptr);
  EXPECT_NE(ScreenText(13).find("Alt-X to leave"), std::string::npos);
  EXPECT_EQ(ScreenChar(10, 14), 0xC0);
}

struct HandlerLog {
  int Calls = 0;
  uint8_t Index = 0, MenuId = 0;
  int Selected = 0;
};
HandlerLog Log;

// Records each call in Log and turns Alt-X into Esc, returning true; any other key is returned
// unchanged with false.
bool EscOnAltX(char& key, char& scan, uint8_t index, uint8_t menuId, int selected) {
  ++Log.Calls;
  Log.Index = index;
  Log.MenuId = menuId;
  Log.Selected = selected;
  if (scan == static_cast<char>(Scan::AltX)) {
    key = 27;
    scan = 0;
    return true;
  }
  return false;
}

TEST_F(MenuTest, HandlerGetsItsKeys) {
  MenuSpec m = SevenItems(1, 7, 30);
  m.MenuId = 9;
  // Entries 1 and 3 name F1 and Alt-X as extended keys; the handler is given the matching entry's
  // index.
  m.HandlerKeys[1] = 0, m.HandlerScans[1] = static_cast<char>(Scan::F1);
  m.HandlerKeys[3] = 0, m.HandlerScans[3] = static_cast<char>(Scan::AltX);
  Log = {};
  ClearSpeakerLog();
  ScriptExtended(Scan::Down);
  ScriptExtended(Scan::F1);   // not handled: beeps, menu goes on
  ScriptExtended(Scan::AltX); // turned into Esc by the handler
  int selected = 1;
  EXPECT_EQ(RunMenu(m, selected, 0, Stack, EscOnAltX), 0);
  // Both F1 and Alt-X reach the handler; the last call names entry 3, menu 9 and the bar on item 2
  // after Down.
  EXPECT_EQ(Log.Calls, 2);
  EXPECT_EQ(Log.Index, 3);
  EXPECT_EQ(Log.MenuId, 9);
  EXPECT_EQ(Log.Selected, 2);
  EXPECT_EQ(selected, 2);
  EXPECT_FALSE(SpeakerLog().empty());
}

// What the handler does with each call of the table test below.
struct HandlerStep {
  char Key, Scan;
  bool Result;
};
struct HandlerCall {
  char Key, Scan;
  uint8_t Index, MenuId;
  int Selected;
};
// Shared with ScriptedHandler: Steps holds the reply for each call in order, Calls what each call
// received.
std::vector<HandlerStep> Steps;
std::vector<HandlerCall> Calls;

bool ScriptedHandler(char& key, char& scan, uint8_t index, uint8_t menuId, int selected) {
  Calls.push_back({key, scan, index, menuId, selected});
  // at throws if the menu calls the handler more often than the row scripted.
  const HandlerStep step = Steps.at(Calls.size() - 1);
  key = step.Key;
  scan = step.Scan;
  return step.Result;
}

struct HandlerCase {
  const char* Name;
  std::vector<Key> Keys;
  std::vector<HandlerStep> Steps;
  int Result;
  bool Beeps;
  uint8_t Index; // of the first call
};

// Entries 3 and 5 both list F2 and entry 4 lists Down. A rewrite into Down moves the bar from 2 to
// 3, into '5' picks item 5, into Esc returns 0. True with F1 kept avoids the beep, false beeps;
// Down still moves on false, and F2 goes to entry 3, the first match.
TEST_F(MenuTest, HandlerContract) {
  const char f1 = static_cast<char>(Scan::F1), down = static_cast<char>(Scan::Down);
  const char f2 = static_cast<char>(Scan::F2);
  const HandlerCase cases[] = {
      {"changed into Down moves the bar", {X(Scan::F1), K('\r')}, {{0, down, true}}, 3, false, 2},
      {"changed into a hot key chooses", {X(Scan::F1)}, {{'5', 0, false}}, 5, false, 2},
      {"changed into Esc leaves", {X(Scan::F1)}, {{27, 0, false}}, 0, false, 2},
      {"handled and kept: no beep", {X(Scan::F1), K('\r')}, {{0, f1, true}}, 2, false, 2},
      {"not handled: beeps", {X(Scan::F1), K('\r')}, {{0, f1, false}}, 2, true, 2},
      {"cursor key not handled still moves",
       {X(Scan::Down), K('\r')},
       {{0, down, false}},
       3,
       false,
       4},
      {"ordinary key entry", {K('q'), K('\r')}, {{'q', 0, true}}, 2, false, 6},
      {"first matching entry counts", {X(Scan::F2), K('\r')}, {{0, f2, true}}, 2, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    MenuSpec m = SevenItems(1, 7, 30);
    m.MenuId = 4;
    m.HandlerScans[2] = f1;
    m.HandlerScans[3] = f2;
    m.HandlerScans[4] = down;
    m.HandlerScans[5] = f2;
    m.HandlerKeys[6] = 'q';
    for (const Key& k : c.Keys) {
      if (k.Code == 0)
        ScriptExtended(k.Scan);
      else
        ScriptKeys(std::string(1, static_cast<char>(k.Code)));
    }
    Steps = c.Steps;
    Calls.clear();
    ClearSpeakerLog();
    int selected = 2;
    EXPECT_EQ(RunMenu(m, selected, 0, Stack, ScriptedHandler), c.Result);
    EXPECT_EQ(!SpeakerLog().empty(), c.Beeps);
    ASSERT_EQ(Calls.size(), c.Steps.size());
    EXPECT_EQ(Calls[0].Index, c.Index);
    EXPECT_EQ(Calls[0].MenuId, 4);
    EXPECT_EQ(Calls[0].Selected, 2);
    // The first call sees the key as typed, before any rewrite.
    EXPECT_EQ(Calls[0].Key, c.Keys[0].Code);
    EXPECT_EQ(Calls[0].Scan, static_cast<char>(c.Keys[0].Scan));
    CloseMenu(m, Stack);
  }
}

// The idle hook sees the cursor hidden while the menu waits; it is shown again once RunMenu
// returns.
TEST_F(MenuTest, CursorHiddenWhileTheMenuWaits) {
  MenuSpec m = SevenItems(1, 7, 30);
  bool hidden = false;
  SetIdleHook([&] { hidden = CursorHidden(); });
  ScriptKeyAfter(10, 27);
  int selected = 1;
  RunMenu(m, selected, 0, Stack, nullptr);
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(CursorHidden());
  // Esc leaves the marks blinking: no steady redraw.
  EXPECT_EQ(ScreenAttr(11, 5), Blue * 16 + White + Blink);
}

// A first run with 0 opens the menu window and leaves it open; a second run with 1 reuses it,
// keeping the stack at two entries, and redraws the old bar item plain and the new one
// upper-cased.
TEST_F(MenuTest, NoWindowRunUsesTheOpenMenu) {
  MenuSpec m = SevenItems(1, 7, 30);
  ScriptKeys("2");
  int selected = 1;
  ASSERT_EQ(RunMenu(m, selected, 0, Stack, nullptr), 2);
  EXPECT_EQ(Stack.Count, 2);
  ScriptExtended(Scan::Down);
  ScriptKeys("\r");
  EXPECT_EQ(RunMenu(m, selected, 1, Stack, nullptr), 3);
  EXPECT_EQ(Stack.Count, 2);
  EXPECT_EQ(ScreenText(6, 12, 16), "Bravo");
  EXPECT_EQ(ScreenText(7, 12, 18), "CHARLIE");
  // Items are drawn on Back again, not on the bar's background left over.
  EXPECT_EQ(ScreenAttr(11, 5), Cyan * 16 + White);
  EXPECT_EQ(ScreenAttr(12, 6), Cyan * 16 + White);
  CloseMenu(m, Stack);
  EXPECT_EQ(Stack.Count, 1);
}

} // namespace
