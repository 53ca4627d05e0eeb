#include <algorithm>
#include <cstring>

#include "StartupFixture.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "startup/Config.h"
#include "startup/Screens.h"

namespace {

class RunTest : public StartupTest {
protected:
  // The screen seen last before the program went on.
  const std::string& LastScreen() const { return Screens.back(); }
  std::string Row(const std::string& screen, int row) const {
    return screen.substr(static_cast<size_t>(row - 1) * 81, 80);
  }
};

const std::string Title = "Korell \xC4\xC4 SPECIAL RECORDER VERSION \xC4 Veltrano (tm)   Ver 2.2b";

TEST_F(RunTest, MainScreenAndMenuThenEscLeaves) {
  ScriptKeyAfter(5, 27);
  EXPECT_EQ(Run({}), 0);
  ASSERT_FALSE(Screens.empty());
  const std::string& s = LastScreen();
  EXPECT_NE(Row(s, 1).find(Title), std::string::npos) << Row(s, 1);
  EXPECT_NE(Row(s, 3).find("Main Menu"), std::string::npos) << Row(s, 3);
  EXPECT_NE(Row(s, 4).find("\x10"
                           "1. GO ONLINE"),
            std::string::npos)
      << Row(s, 4);
  const char* entries[] = {"2. Review last DUAT Session", "3. View Stored Graphics Maps",
                           "5. Communication Parameters", "6. Macro Key Definitions",
                           "7. Help on Using Veltrano"};
  for (int i = 0; i < 5; ++i)
    EXPECT_NE(Row(s, 5 + i).find(entries[i]), std::string::npos) << Row(s, 5 + i);
  EXPECT_NE(Row(s, 11).find("Hit Number, or \x18 \x19 and \x11\xC4\xD9"), std::string::npos)
      << Row(s, 11);
  EXPECT_NE(Row(s, 12).find("Press <Esc> to QUIT"), std::string::npos) << Row(s, 12);
  EXPECT_NE(Row(s, 5).find("SPECIAL RECORDER"), std::string::npos) << Row(s, 5);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Row(s, 6 + i).substr(46, std::strlen(ContactLines[i])), ContactLines[i]);
  EXPECT_NE(Row(s, 25).find("Support"), std::string::npos) << Row(s, 25);

  // First start: the defaults were written, the port left alone.
  EXPECT_FALSE(SettingsLoaded);
  EXPECT_EQ(ReadBytes("VELTRANO.DEF").size(), 1193u);
}

TEST_F(RunTest, OldVersionIsShownAndSavedAsTheCurrentOne) {
  ScriptKeyAfter(5, 27);
  ASSERT_EQ(Run({}), 0);
  std::string record = ReadBytes("VELTRANO.DEF");
  record.replace(616, 4,
                 "\x03"
                 "2.1");
  WriteBytes("VELTRANO.DEF", record);

  ResetPc();
  ScriptKeyAfter(5, 27);
  ASSERT_EQ(Run({}), 0);
  EXPECT_TRUE(SettingsLoaded);
  EXPECT_NE(Row(LastScreen(), 1).find(Title), std::string::npos) << Row(LastScreen(), 1);
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(ReadBytes("VELTRANO.DEF").substr(616, 4), "\x03"
                                                      "2.2");
}

TEST_F(RunTest, OnlyListedChoicesAreAvailable) {
  struct Refused {};
  ScriptKeyAfter(50, '5'); // refused
  ScriptKeyAfter(50, ' '); // closes the message
  ScriptKeyAfter(50, 27);  // leaving is refused as well
  bool escRefused = false;
  SetStuckHandler([&] { throw Refused{}; });
  SetStuckLimit(100);
  try {
    Run({"/O12"});
  } catch (const Refused&) {
    escRefused = true;
  }
  ASSERT_TRUE(escRefused);
  const std::string notAvailable = "*** not available ***";
  const std::string& menu = Screens.front();
  EXPECT_NE(Row(menu, 4).find("1. GO ONLINE"), std::string::npos);
  EXPECT_NE(Row(menu, 5).find("2. Review last DUAT Session"), std::string::npos);
  for (int row = 6; row <= 9; ++row)
    EXPECT_NE(Row(menu, row).find(notAvailable), std::string::npos) << Row(menu, row);
  // Both the 5 and the Esc gave the message; the hot key moved the bar.
  int messages = 0;
  for (size_t i = 1; i < Screens.size(); ++i)
    if (Screens[i].find("Option Not Available") != std::string::npos &&
        Screens[i - 1].find("Option Not Available") == std::string::npos)
      ++messages;
  EXPECT_EQ(messages, 2);
}

TEST_F(RunTest, AltIShowsTheAboutBoxWithItsChime) {
  ScriptKeyAfter(5, 0, Scan::AltI);
  ScriptKeyAfter(700, 27); // the box has closed by itself by then
  EXPECT_EQ(Run({}), 0);
  EXPECT_TRUE(Seen("Author/Program Information:"));
  EXPECT_TRUE(Seen("Press any Key to Continue"));
  EXPECT_TRUE(Seen("Author:      "));
  std::vector<unsigned> tones;
  for (const Tone& t : SpeakerLog())
    tones.push_back(t.Hz);
  const std::vector<unsigned> chime = {1200, 1500, 1800, 1550, 0};
  auto at = std::search(tones.begin(), tones.end(), chime.begin(), chime.end());
  ASSERT_NE(at, tones.end());
  // Each note lasts its own time: 10, 10, 10 and 20 hundredths.
  const Tone* note = &SpeakerLog()[at - tones.begin()];
  const long lengths[] = {100, 100, 100, 200};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(note[i + 1].AtMs - note[i].AtMs, lengths[i]) << chime[i] << " Hz";
  // The box's texts stay on their rows inside the frame (columns 4 to 39).
  auto box = std::find_if(Screens.begin(), Screens.end(), [](const std::string& s) {
    return s.find("Author/Program Information:") != std::string::npos;
  });
  ASSERT_NE(box, Screens.end());
  EXPECT_EQ(Row(*box, 4).substr(3, 36).find("Author/Program Information:"), 4u);
  EXPECT_EQ(Row(*box, 6).substr(4, 14), " Author:      ");
  EXPECT_EQ(Row(*box, 7).substr(4, 34), std::string(34, ' ')) << Row(*box, 7);
  EXPECT_EQ(Row(*box, 11).substr(4, 30), "     Press any Key to Continue");
  // No beep: the key was handled.
  EXPECT_EQ(std::count(tones.begin(), tones.end(), 500u), 0);
}

TEST_F(RunTest, BarStaysOnTheEntryLastChosen) {
  ScriptKeyAfter(5, '6'); // macro keys: back at once
  ScriptKeyAfter(5, 27);
  EXPECT_EQ(Run({}), 0);
  EXPECT_NE(Row(LastScreen(), 8)
                .find("\x10"
                      "6. MACRO KEY DEFINITIONS"),
            std::string::npos)
      << Row(LastScreen(), 8);
}

TEST_F(RunTest, StoredMapsNeedAGraphicsAdapterOrTheSwitch) {
  HostSettings().Adapter = AdapterKind::None;
  for (bool forced : {false, true}) {
    SCOPED_TRACE(forced ? "/g" : "no switch");
    ResetPc();
    ScriptKeyAfter(50, '3');
    ScriptKeyAfter(50, ' ');
    ScriptKeyAfter(50, 27);
    std::vector<std::string> params;
    if (forced) params.push_back("/g");
    EXPECT_EQ(Run(params), 0);
    EXPECT_EQ(Seen("Must HAVE EGA or VGA Graphics"), !forced);
  }
}

TEST_F(RunTest, TitleScreenTakesTheWholeScreen) {
  InitScreen();
  Config.Version = "2.2";
  ShowTitleScreen();
  EXPECT_EQ(ScreenText(1, 2, 7), "Korell");
  EXPECT_EQ(ScreenText(1, 28, 51), "SPECIAL RECORDER VERSION");
  EXPECT_EQ(ScreenText(1, 56, 79), "Veltrano (tm)   Ver 2.2b");
  EXPECT_EQ(ScreenAttr(1, 1), 0x70);
  EXPECT_EQ(ScreenAttr(80, 1), 0x70);
}

TEST_F(RunTest, SettingsFileThatCannotBeCreatedStopsTheProgram) {
  testing::internal::CaptureStderr();
  int code = Run({"/P=NODIR\\X"});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(code, 0);
  EXPECT_NE(err.find("NODIR\\X.DEF"), std::string::npos) << err;
  EXPECT_NE(err.find(std::strerror(ENOENT)), std::string::npos) << err;
}

} // namespace
