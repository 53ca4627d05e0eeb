/*
 * Drives the map browser with scripted keys. ScanMapFiles fills a pick list from the .PIC files on
 * C:, sorted and without their extension. PickList returns the chosen names joined by
 * SelectionSeparator, together with a delete flag. BrowseStoredMaps combines the list with showing
 * and deleting maps. The fixture starts each test on a fresh C: and text screen, and Pick runs one
 * scan and one list, then checks that no entry is left marked.
 */
#include "maps/MapBrowser.h"

#include <cstdio>

#include "MapFixture.h"
#include "platform/Console.h"
#include "platform/Keyboard.h"
#include "platform/TextScreen.h"
#include "toolkit/Windows.h"

namespace {

class BrowserTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    InitScreen();
  }
  // Names come from format with 1 up to n, so the default gives M01, M02 and so on; each file is
  // 64 zero bytes.
  void MakeMaps(int n, const char* format = "M%02d") {
    for (int i = 1; i <= n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, format, i);
      Put(std::string(name) + ".PIC", Bytes(64, 0));
    }
  }
  std::string Pick(const std::string& keys, bool* deleted = nullptr) {
    PickListNodes list;
    ScanMapFiles(list);
    ScriptPcKeys(keys);
    bool del = false;
    const std::string s = PickList(list, ListWindow(), del);
    if (deleted) *deleted = del;
    for (const PickNode& n : list)
      EXPECT_FALSE(n.Marked);
    return s;
  }
  static WindowSpec ListWindow() {
    WindowSpec w;
    w.Left = 12, w.Top = 8, w.Width = 14, w.Height = 9;
    w.FrameStyle = 2, w.Back = Blue, w.Fore = Yellow;
    return w;
  }
};

const std::string PgDn = std::string("\0\x51", 2), PgUp = std::string("\0\x49", 2),
                  Up = std::string("\0\x48", 2), Down = std::string("\0\x50", 2),
                  End = std::string("\0\x4F", 2), Home = std::string("\0\x47", 2),
                  F3 = std::string("\0\x3D", 2);
const char Sep = SelectionSeparator;

TEST_F(BrowserTest, NamesAreListedInOrder) {
  // NOTES.TXT is not a map and is left out, and AB sorts between A and B.
  for (const char* n : {"B.PIC", "A.PIC", "C.PIC", "AB.PIC", "NOTES.TXT"})
    Put(n, Bytes{});
  PickListNodes list;
  ScanMapFiles(list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].Name, "A");
  EXPECT_EQ(list[1].Name, "AB");
  EXPECT_EQ(list[2].Name, "B");
  EXPECT_EQ(list[3].Name, "C");
}

TEST_F(BrowserTest, KeysChooseTheSelection) {
  // Traced from the cases: space toggles the mark and moves down, so Down, space, Down, Down,
  // space, Up marks M02 and M05, and Enter returns the marked names in list order. F3 returns the
  // same selection with the delete flag set. PgDn moves eight places (M01 to M09 with 30 maps) and
  // stops at the last map. Esc or no maps give an empty selection, and other keys are ignored.
  struct Case {
    int Maps;
    std::string Keys;
    std::string Selection;
    bool Delete;
  } cases[] = {
      {12, PgDn + "\r", "M12", false},
      {30, PgDn + "\r", "M09", false},
      {30, PgDn + PgDn + PgUp + "\r", "M09", false},
      {5, Down + " " + Down + Down + " " + Up + "\r", std::string("M02") + Sep + "M05", false},
      {5, " " + Up + " \r", "M02", false},
      {5, F3, "M01", true},
      {5, Down + " " + F3, "M02", true},
      {12, End + "\r", "M12", false},
      {12, End + Home + "\r", "M01", false},
      {12, Up + PgUp + "\r", "M01", false},
      {3, Down + Down + Down + Down + "\r", "M03", false},
      {5, "\x1b", "", false},
      {0, " " + Down + End + "\r", "", false},
      {5, "x\r", "M01", false},
  };
  for (const Case& c : cases) {
    // C: is emptied before each case, so the map count is exactly c.Maps.
    for (auto& e : std::filesystem::directory_iterator(root_ + "/c"))
      std::filesystem::remove(e.path());
    MakeMaps(c.Maps);
    ClearKeyboard();
    bool deleted = false;
    EXPECT_EQ(Pick(c.Keys, &deleted), c.Selection) << c.Maps << " maps";
    EXPECT_EQ(deleted, c.Delete) << c.Maps << " maps";
  }
}

TEST_F(BrowserTest, ListWindowAfterPageDown) {
  MakeMaps(12);
  std::string shown;
  uint8_t cursorAttr = 0, otherAttr = 0;
  SetIdleHook([&] {
    // Runs once, when the top row of the list shows M04 after the page down. It copies all nine
    // rows, reads two cells' attributes, then pushes Esc to end the list.
    if (!shown.empty() || ScreenText(9, 13, 26).find("M04") == std::string::npos) return;
    for (int r = 9; r <= 17; ++r)
      shown += ScreenText(r, 13, 26) + "|";
    cursorAttr = ScreenAttr(14, 17);
    otherAttr = ScreenAttr(14, 16);
    PushKey(27);
  });
  Pick(PgDn);
  SetIdleHook(nullptr);
  std::string expect;
  for (int i = 4; i <= 12; ++i) {
    std::string row = "  M" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    row.resize(13, ' ');
    // Each row holds the name after two blanks, padded to 13 characters, plus one more character
    // in the last column that is set only on the top row.
    row += i == 4 ? '\x18' : ' ';
    expect += row + "|";
  }
  EXPECT_EQ(shown, expect);
  // The cursor row is shown in swapped colours.
  EXPECT_NE(cursorAttr, otherAttr);
}

TEST_F(BrowserTest, SelectionKeepsOnlyNamesThatFitWhole) {
  MakeMaps(40, "MAPNUM%02d");
  std::string keys;
  for (int i = 0; i < 40; ++i)
    keys += " ";
  // Forty spaces mark all forty names. A 29th name with its separator would bring the selection to
  // 260 characters, so it is left out whole rather than cut.
  const std::string s = Pick(keys + "\r");
  // 28 names of 8 characters and 27 separators: 251 characters.
  EXPECT_EQ(s.size(), 251u);
  EXPECT_EQ(s.substr(s.size() - 8), "MAPNUM28");
}

TEST_F(BrowserTest, DeleteAsksAndNoKeepsTheMap) {
  MakeMaps(2);
  ScriptPcKeys(F3 + "N" + "\x1b");
  BrowseStoredMaps();
  EXPECT_TRUE(Exists("M01.PIC"));
  ScriptPcKeys(F3 + "Y" + "\x1b");
  BrowseStoredMaps();
  EXPECT_FALSE(Exists("M01.PIC"));
  EXPECT_TRUE(Exists("M02.PIC"));
}

TEST_F(BrowserTest, EscOnTheFirstOfTwoMapsGoesBackToTheList) {
  MakeMaps(2);
  // The caller's menu window stays its own.
  Window(10, 4, 40, 12);
  TextColor(Yellow);
  GotoXY(3, 2);
  const TextScreen before = Screen();
  // Both marked, Esc on the first: back to the list; then Enter on M01 and
  // Esc on the last: the browser ends.
  ScriptPcKeys(std::string("  \r\x1b") + Home + "\r\x1b");
  BrowseStoredMaps();
  EXPECT_FALSE(GraphicsOpen());
  // The text cells must match byte for byte, so the browser restores the whole text screen when it
  // ends.
  EXPECT_EQ(std::memcmp(&before.Cells, &Screen().Cells, sizeof before.Cells), 0);
  EXPECT_EQ(Console().WinLeft, 10);
  EXPECT_EQ(Console().WinBottom, 12);
  EXPECT_EQ(Console().TextAttr & 15, Yellow);
  EXPECT_EQ(WhereX(), 3);
  EXPECT_EQ(WhereY(), 2);
}

TEST_F(BrowserTest, VanishedMapGivesAnErrorAndTheListAgain) {
  MakeMaps(1);
  int stage = 0;
  bool sawError = false;
  // Staged hook: once the list is up, the file is removed and Enter asks to show it. The error box
  // is then answered with a space, and Esc leaves the list. Reaching stage 3 proves that every
  // step ran.
  SetIdleHook([&] {
    if (stage == 0) {
      std::filesystem::remove(Host("M01.PIC"));
      PushKey(13);
      stage = 1;
    } else if (stage == 1 &&
               ScreenDump().find("ERROR: File does not exist.") != std::string::npos) {
      sawError = true;
      PushKey(' ');
      stage = 2;
    } else if (stage == 2) {
      PushKey(27);
      stage = 3;
    }
  });
  BrowseStoredMaps();
  SetIdleHook(nullptr);
  EXPECT_TRUE(sawError);
  EXPECT_EQ(stage, 3);
}

} // namespace
