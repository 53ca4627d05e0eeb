// The help menu over the real help texts, and the texts' own format.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "platform/TextScreen.h"
#include "startup/HelpViewer.h"
#include "tests/startup/StartupFixture.h"
#include "toolkit/Windows.h"

namespace {

const std::filesystem::path DataDir = std::filesystem::path(VELTRAN_SOURCE_DIR) / "data";

std::string ReadHostFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint16_t> Snapshot() {
  std::vector<uint16_t> cells;
  for (int r = 0; r < ScreenRows; ++r)
    for (int c = 0; c < ScreenCols; ++c) {
      Cell cell = PeekCell(c, r);
      cells.push_back(static_cast<uint16_t>(cell.Ch << 8 | cell.Attr));
    }
  return cells;
}

// Help menu rows: frame at 8, entries at 9..13, bottom lines at 15..17.
constexpr int MenuTop = 8;
int EntryRow(int entry) {
  return MenuTop + entry;
}
// Viewer: title on row 3, first text row 4, text from screen column 20.
constexpr int ViewerTitleRow = 3, ViewerFirstRow = 4, ViewerTextCol = 20;

} // namespace

class HelpViewerTest : public StartupTest {
protected:
  void SetUp() override {
    StartupTest::SetUp();
    SetStuckLimit(100000);
    InitScreen();
    FillMainMenu();
    FillHelpMenu();
    ProgramStack.Count = 1;
    // Something under the menu that a lost restore would spoil.
    for (int r = 0; r < ScreenRows; ++r)
      for (int c = 0; c < ScreenCols; ++c)
        PokeCell(c, r, static_cast<uint8_t>('a' + (r + c) % 26), static_cast<uint8_t>(r * 5 + c));
  }

  void CopyHelpFiles(bool withTopic3 = true) {
    for (int n = 1; n <= 5; ++n) {
      if (n == 3 && !withTopic3) continue;
      std::string name = "VELTRANO.HP" + std::to_string(n);
      std::filesystem::copy_file(DataDir / name, File(name));
    }
  }

  // Keys a tenth of a second apart, so that each one meets a waiting
  // screen (the viewer drops keys typed ahead).
  static void Key(uint8_t code, uint8_t scan = 0) { ScriptKeyAfter(10, code, scan); }

  // Runs the help menu, keeping every distinct screen seen while it waited.
  void RunHelp() {
    Log.Clear();
    SetIdleHook([this] { Log.Take(); });
    ShowHelpMenu();
    SetIdleHook(nullptr);
  }

  static std::string Row(const std::string& screen, int row) {
    size_t start = 0;
    for (int r = 1; r < row; ++r)
      start = screen.find('\n', start) + 1;
    return screen.substr(start, screen.find('\n', start) - start);
  }
};

TEST_F(HelpViewerTest, EscLeavesAtOnceWithTheScreenAsItWas) {
  CopyHelpFiles();
  const std::vector<uint16_t> before = Snapshot();
  Key(27);
  RunHelp();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(ProgramStack.Count, 1);
  ASSERT_FALSE(Screens.empty());
  const std::string& menu = Screens.front();
  EXPECT_NE(Row(menu, MenuTop).find("Help on using Veltrano"), std::string::npos);
  EXPECT_NE(Row(menu, EntryRow(1)).find("1. GENERAL HELP"), std::string::npos);
  EXPECT_NE(Row(menu, EntryRow(5)).find("5. Troubleshooting Guide"), std::string::npos);
  EXPECT_NE(Row(menu, 15).find("Hit Option Number or"), std::string::npos);
  EXPECT_NE(Row(menu, 16).find("\x18-Up \x19-Down and Press Enter"), std::string::npos);
  EXPECT_NE(Row(menu, 17).find("ESC - Return to Previous"), std::string::npos);
}

TEST_F(HelpViewerTest, TopicOpensInTheHelpViewerAndF3JumpsToTheNextTopic) {
  CopyHelpFiles();
  Key('1');
  Key(0, Scan::F3);
  Key(27);
  Key(27);
  RunHelp();
  ASSERT_GE(Screens.size(), 2u);
  // The first page: the file's heading line, the topic's own title.
  const std::string* first = nullptr;
  const std::string* jumped = nullptr;
  for (const std::string& s : Screens)
    if (Row(s, ViewerTitleRow).find("General Help") != std::string::npos) {
      if (!first)
        first = &s;
      else
        jumped = &s; // the last page shown before Esc
    }
  ASSERT_TRUE(first && jumped) << ScreenDump();
  EXPECT_NE(Row(*first, ViewerFirstRow).find("GENERAL HELP ON VELTRANO"), std::string::npos);
  EXPECT_EQ(Row(*jumped, ViewerFirstRow).substr(ViewerTextCol - 1, 22),
            " \xFA WHAT VELTRANO DOES ");
  EXPECT_NE(Row(*first, 21).find("F7=Print"), std::string::npos);
  EXPECT_NE(Row(*first, 23).find("F3 = NEXT HELP TOPIC"), std::string::npos);
  EXPECT_NE(Row(*first, 24).find("Press {Esc} Key to Exit"), std::string::npos);

  const WindowSpec& w = ViewerWindow;
  EXPECT_EQ(w.Left, 18);
  EXPECT_EQ(w.Top, 3);
  EXPECT_EQ(w.Width, 59);
  EXPECT_EQ(w.Height, 16);
  EXPECT_EQ(w.ExtraLines, 4);
  EXPECT_EQ(w.Title, "General Help");
  EXPECT_EQ(w.FrameBack, Palette[Magenta]);
  EXPECT_EQ(w.Back, Palette[Blue]);
  EXPECT_EQ(w.Fore, Palette[Yellow]);
  EXPECT_EQ(w.Shadow, 1);
  EXPECT_EQ(w.Pattern, 0);
  EXPECT_EQ(w.ShadowBack, Palette[Black]);
  EXPECT_EQ(w.FrameStyle, 3);
  EXPECT_EQ(w.TitleAlign, 3);
  EXPECT_EQ(w.Lines[0], "Home=To Top    {\x18}=Up Line   PgUp=Page Up    F7=Print");
  EXPECT_EQ(w.Lines[1], "End =To Bottom {\x19}=Down Line PgDn=Page Down     Info ");
  EXPECT_EQ(w.Lines[2], "F3 = NEXT HELP TOPIC         F4 = PREVIOUS HELP TOPIC");
  EXPECT_EQ(w.Footer, "Press {Esc} Key to Exit");
}

TEST_F(HelpViewerTest, F4GoesBackToThePreviousTopicAndLeftAndRightBeep) {
  CopyHelpFiles();
  ClearSpeakerLog();
  Key('1');
  Key(0, Scan::F3);
  Key(0, Scan::F4);
  Key(0, Scan::Right); // the help does not scroll sideways
  Key(0, Scan::Left);
  Key(27);
  Key(27);
  RunHelp();
  const std::string* last = nullptr;
  for (const std::string& s : Screens)
    if (Row(s, ViewerTitleRow).find("General Help") != std::string::npos) last = &s;
  ASSERT_TRUE(last) << ScreenDump();
  EXPECT_NE(Row(*last, ViewerFirstRow).find("GENERAL HELP ON VELTRANO"), std::string::npos);
  int beeps = 0;
  for (const Tone& t : SpeakerLog())
    beeps += t.Hz == 500; // each beep sweeps down from 500 Hz
  EXPECT_EQ(beeps, 2);
}

TEST_F(HelpViewerTest, ChoosingAgainStartsOnTheEntryLastChosen) {
  CopyHelpFiles();
  Key('2');
  Key(27); // leaves the viewer
  Key(13); // the entry under the bar
  Key(27);
  Key(27);
  RunHelp();
  // The menu as drawn again after the first view.
  std::vector<const std::string*> menus;
  std::vector<const std::string*> views;
  for (const std::string& s : Screens) {
    if (Row(s, MenuTop).find("Help on using Veltrano") != std::string::npos) menus.push_back(&s);
    if (Row(s, ViewerTitleRow).find("Communication Parameters Help") != std::string::npos)
      views.push_back(&s);
  }
  ASSERT_GE(menus.size(), 2u);
  const std::string& again = *menus[1];
  EXPECT_NE(Row(again, EntryRow(1)).find("1. General Help"), std::string::npos);
  EXPECT_NE(Row(again, EntryRow(2)).find("2. COMMUNICATION PARAMETERS"), std::string::npos);
  EXPECT_GE(views.size(), 2u); // Enter opened topic 2 once more
}

TEST_F(HelpViewerTest, MissingHelpFileShowsNothingAndTheMenuComesBack) {
  CopyHelpFiles(false);
  const std::vector<uint16_t> before = Snapshot();
  Key('3');
  Key(27);
  RunHelp();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(ProgramStack.Count, 1);
  for (const std::string& s : Screens)
    EXPECT_EQ(Row(s, ViewerTitleRow).find("Online Help"), std::string::npos) << s;
  ASSERT_FALSE(Screens.empty());
  EXPECT_NE(Row(Screens.back(), EntryRow(3)).find("3. ONLINE HELP"), std::string::npos);
}

TEST_F(HelpViewerTest, AltIShowsTheAboutBoxAndReturnsToTheMenu) {
  CopyHelpFiles();
  const std::vector<uint16_t> before = Snapshot();
  Key(0, Scan::AltI);
  ScriptKeyAfter(100, ' '); // closes the box once its chime has played
  Key(27);
  RunHelp();
  EXPECT_EQ(Snapshot(), before);
  bool about = false;
  for (const std::string& s : Screens)
    about = about || s.find("Author/Program Information:") != std::string::npos;
  EXPECT_TRUE(about);
  ASSERT_FALSE(Screens.empty());
  EXPECT_NE(Row(Screens.back(), MenuTop).find("Help on using Veltrano"), std::string::npos);
}

// The help texts as shipped: DOS lines that fit the viewer, topic marks for
// F3 and F4, nothing the screen cannot show.
TEST(HelpFiles, AreDosTextThatFitsTheHelpViewer) {
  for (int n = 1; n <= 5; ++n) {
    const std::string name = "VELTRANO.HP" + std::to_string(n);
    SCOPED_TRACE(name);
    const std::string text = ReadHostFile(DataDir / name);
    ASSERT_GE(text.size(), 2u);
    // The viewer drops the last byte: the file must end with its line break.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    int marks = 0, lineNo = 1;
    size_t start = 0;
    while (start < text.size()) {
      const size_t cr = text.find('\r', start);
      ASSERT_NE(cr, std::string::npos) << "line " << lineNo << " has no CR LF";
      ASSERT_LT(cr + 1, text.size());
      EXPECT_EQ(text[cr + 1], '\n') << "line " << lineNo << ": CR without LF";
      const std::string line = text.substr(start, cr - start);
      EXPECT_LE(line.size(), 56u) << "line " << lineNo;
      for (unsigned char c : line)
        EXPECT_TRUE(c >= 0x20 && c != 0x7F && c != 0xFF)
            << "line " << lineNo << ": byte " << static_cast<int>(c);
      if (line.find('\xFA') != std::string::npos) ++marks;
      start = cr + 2;
      ++lineNo;
    }
    EXPECT_GE(marks, 3);
  }
}
