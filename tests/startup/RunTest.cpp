/*
 * Tests the program's startup run: the main screen and menu, writing and reloading the settings
 * file, opening the serial port, choosing the printer, the Alt-I box and the order of steps at
 * exit. Each test scripts timed keys, calls Run and then checks the recorded screen snapshots, the
 * speaker log and the shared Seen_ record. SetUp clears Seen_ and installs port hooks and menu
 * actions that append to Seen_.Log. Tests with several cases in one run call ResetPc and clear the
 * log themselves, because SetUp runs only once per test.
 */
#include <algorithm>
#include <cstring>

#include "StartupFixture.h"
#include "online/Macros.h"
#include "online/SerialPort.h"
#include "platform/Console.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "platform/TextScreen.h"
#include "startup/Config.h"
#include "startup/Screens.h"
#include "toolkit/Windows.h"

namespace {

// What the stand-ins for the serial layer and the menu's entries saw.
struct Calls {
  // The value FakeOpenPort returns. In PortAndModemOnlyWithASettingsFile, statuses 1, 2 and 0x8000
  // bring the port message and skip the modem, while 3 acts like 0.
  uint16_t PortStatus = 0;
  std::string Log;
  std::vector<int> Args;
  // MenuAtClose starts true, so the exit test's check that it is false only passes if the close
  // hook really ran.
  bool ContactBoxAtClose = false, MenuAtClose = true, PrinterAtClose = false;
  // Returned by the form entry. False makes the run show its memory message and skip the
  // parameters entry.
  bool FormMemory = true;
};
// Kept at file scope so the free functions and captureless lambdas installed in SetUp can reach
// it.
Calls Seen_;

uint16_t FakeOpenPort(uint16_t port, uint16_t baud, char parity, uint8_t data, uint8_t stop) {
  Seen_.Log += "open ";
  // Parity is widened to int here, so tests compare that slot with a character such as 'E'.
  Seen_.Args = {port, baud, parity, data, stop};
  return Seen_.PortStatus;
}
void FakeInitModem(int col, int row) {
  Seen_.Log += "modem(" + std::to_string(col) + "," + std::to_string(row) + ") ";
}
void FakeClosePort(uint16_t port) {
  Seen_.Log += "close(" + std::to_string(port) + ") ";
  // Takes a snapshot of the screen and printer at the moment of closing, so the exit test can
  // check what was still up and what had already gone.
  Seen_.ContactBoxAtClose = ScreenText(5).find("SPECIAL RECORDER") != std::string::npos;
  Seen_.MenuAtClose = ScreenText(3).find("Main Menu") != std::string::npos;
  Seen_.PrinterAtClose = PrinterFile.IsOpen();
  SetTextMode(7); // whatever mode the run left, the exit puts back its own
}

void Entered(const char* name) {
  // Each entry writes its name, then "!" if AbortFlag was already set and "?" if the main menu was
  // not open. A plain "online " therefore means the flag was clear and the menu was up.
  Seen_.Log += std::string(name) + (AbortFlag ? "!" : "") + (MainMenuOpen ? "" : "?") + " ";
}

class RunTest : public StartupTest {
protected:
  // The screen seen last before the program went on.
  const std::string& LastScreen() const { return Screens.back(); }
  // Rows are 1-based and start 81 characters apart in a snapshot, of which 80 are taken. For
  // example, row 3 begins at offset 162.
  std::string Row(const std::string& screen, int row) const {
    return screen.substr(static_cast<size_t>(row - 1) * 81, 80);
  }
  void SetUp() override {
    StartupTest::SetUp();
    Seen_ = Calls();
    StartupPortCalls = {FakeOpenPort, FakeInitModem, FakeClosePort};
    // These are in menu order. Key '5' reaches the fourth action (form) and then the fifth
    // (params), which is why logs read "form params".
    MainMenuActions = {
        [] {
          Entered("online");
          AbortFlag = true; // Esc cut a wait short
        },
        [] { Entered("review"); },
        [] { Entered("maps"); },
        [] {
          Entered("form");
          // True lets the parameters entry follow, and false stops after the form.
          return Seen_.FormMemory;
        },
        [] { Entered("params"); },
        [] { Entered("macros"); },
        [] { Entered("help"); },
    };
  }
  // A settings file as a fresh start writes it, changed by the caller.
  std::string DefaultRecord() {
    // On a fresh directory, loading writes the default file, which is read back here.
    std::string error;
    EXPECT_TRUE(LoadSettings(error));
    std::string record = ReadBytes("VELTRANO.DEF");
    // Removed so the caller alone decides whether a settings file exists for the next run.
    std::filesystem::remove(File("VELTRANO.DEF"));
    return record;
  }
  // Index of the first screen that held the text, or -1.
  long FirstSeen(const std::string& text) const {
    for (size_t i = 0; i < Screens.size(); ++i)
      if (Screens[i].find(text) != std::string::npos) return static_cast<long>(i);
    return -1;
  }
  // Any 500 Hz tone counts as the error beep.
  static bool Beeped() {
    for (const Tone& t : SpeakerLog())
      if (t.Hz == 500) return true;
    return false;
  }
};

const std::string Title = "Korell \xC4\xC4 SPECIAL RECORDER VERSION \xC4 Veltrano (tm)   Ver 2.2b";

TEST_F(RunTest, MainScreenAndMenuThenEscLeaves) {
  // Filling the table with 0xFF proves that the run clears every entry itself, instead of the
  // check passing on memory that was already zero.
  std::memset(static_cast<void*>(MacroTable), 0xFF, sizeof MacroTable);
  // Delays are in hundredths of a second: a 6000 delay is described as a minute and measures as
  // 60000 ms.
  ScriptKeyAfter(5, 27);
  EXPECT_EQ(Run({}), 0);
  for (const MacroKey& m : MacroTable) // no macro file: every key empty
    EXPECT_EQ(m.Key + m.Text.Len, 0);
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
  // Each contact line starts at column 47 of rows 6 to 9, beside the menu.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Row(s, 6 + i).substr(46, std::strlen(ContactLines[i])), ContactLines[i]);
  EXPECT_NE(Row(s, 25).find("Support"), std::string::npos) << Row(s, 25);

  // First start: the defaults were written, the port left alone.
  EXPECT_FALSE(SettingsLoaded);
  // The size of the default settings record as a first start writes it.
  EXPECT_EQ(ReadBytes("VELTRANO.DEF").size(), 1193u);
}

TEST_F(RunTest, OldVersionIsShownAndSavedAsTheCurrentOne) {
  ScriptKeyAfter(5, 27);
  ASSERT_EQ(Run({}), 0);
  std::string record = ReadBytes("VELTRANO.DEF");
  // Rewrites the version field at offset 616, a count byte followed by its text, so that the
  // second run loads an older version.
  record.replace(616, 4,
                 "\x03"
                 "2.1");
  WriteBytes("VELTRANO.DEF", record);

  // The second run keeps the files of the first, so it loads the edited record.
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
  // With /O12 only entries 1 and 2 are offered, so '5' and Esc each bring the refusal message.
  ScriptKeyAfter(50, '5'); // refused
  ScriptKeyAfter(50, ' '); // closes the message
  ScriptKeyAfter(50, 27);  // leaving is refused as well
  bool escRefused = false;
  // A refused Esc means Run never returns, so the stuck handler throws to get out once the limit
  // is reached.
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
  // Counts only snapshots where the message appears and was absent from the one before, so a
  // message that stays up across several snapshots counts once.
  for (size_t i = 1; i < Screens.size(); ++i)
    if (Screens[i].find("Option Not Available") != std::string::npos &&
        Screens[i - 1].find("Option Not Available") == std::string::npos)
      ++messages;
  EXPECT_EQ(messages, 2);
}

TEST_F(RunTest, AltIShowsTheAboutBoxWithItsChime) {
  // An extended key arrives as character 0 followed by its scan code.
  ScriptKeyAfter(5, 0, Scan::AltI);
  ScriptKeyAfter(700, 27); // the box has closed by itself by then
  EXPECT_EQ(Run({}), 0);
  EXPECT_TRUE(Seen("Author/Program Information:"));
  EXPECT_TRUE(Seen("Press any Key to Continue"));
  EXPECT_TRUE(Seen("Author:      "));
  std::vector<unsigned> tones;
  for (const Tone& t : SpeakerLog())
    tones.push_back(t.Hz);
  // The closing 0 Hz entry ends the last note, which lets the 1550 Hz length be measured.
  const std::vector<unsigned> chime = {1200, 1500, 1800, 1550, 0};
  auto at = std::search(tones.begin(), tones.end(), chime.begin(), chime.end());
  ASSERT_NE(at, tones.end());
  // Each note lasts its own time: 10, 10, 10 and 20 hundredths.
  const Tone* note = &SpeakerLog()[at - tones.begin()];
  // In milliseconds: 10 hundredths are 100 ms.
  const long lengths[] = {100, 100, 100, 200};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(note[i + 1].AtMs - note[i].AtMs, lengths[i]) << chime[i] << " Hz";
  // The box's texts stay on their rows inside the frame (columns 4 to 39).
  auto box = std::find_if(Screens.begin(), Screens.end(), [](const std::string& s) {
    return s.find("Author/Program Information:") != std::string::npos;
  });
  ASSERT_NE(box, Screens.end());
  // The frame's inner columns 4 to 39 are offset 3, length 36. The heading sits 4 into that span,
  // at column 8.
  EXPECT_EQ(Row(*box, 4).substr(3, 36).find("Author/Program Information:"), 4u);
  EXPECT_EQ(Row(*box, 6).substr(4, 14), " Author:      ");
  EXPECT_EQ(Row(*box, 7).substr(4, 34), std::string(34, ' ')) << Row(*box, 7);
  EXPECT_EQ(Row(*box, 11).substr(4, 30), "     Press any Key to Continue");
  // No beep: the key was handled.
  EXPECT_EQ(std::count(tones.begin(), tones.end(), 500u), 0);
}

TEST_F(RunTest, BarStaysOnTheEntryLastChosen) {
  // The macros action returns at once, so the bar should still be on entry 6, row 8.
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
  // With no adapter, only the /g switch lets '3' through. Otherwise the message appears and the
  // space closes it.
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
  // Fills the screen with X and leaves a small viewport behind, so the title screen must reset the
  // window and clear every row itself.
  InitScreen();
  for (int i = 0; i < 80 * 25; ++i)
    Write("X");
  Window(10, 10, 20, 12); // a box's viewport left behind
  Config.Version = "2.2";
  Config.ComPort = 1;
  Config.Baud = 1200;
  Config.Parity = 'N';
  Config.DataBits = 8;
  Config.StopBits = 1;
  ShowTitleScreen();
  EXPECT_EQ(ScreenText(1), " Korell                    SPECIAL RECORDER VERSION    "
                           "Veltrano (tm)   Ver 2.2b ");
  for (int col = 1; col <= 80; ++col)
    ASSERT_EQ(ScreenAttr(col, 1), 0x70) << col;
  for (int row = 2; row <= 23; ++row)
    EXPECT_EQ(ScreenText(row), std::string(80, ' ')) << row;
  // the status line without its key hints
  EXPECT_EQ(ScreenText(24), "           \xB3 Esc - Quit \xB3 RX:                          \xB3 Com1"
                            "     \xB3 OffLine     ");
  EXPECT_EQ(ScreenText(25), "           \xB3            \xB3 TX:                          \xB3 1200"
                            " 8N1 \xB3 Printer OFF ");
}

TEST_F(RunTest, PortAndModemOnlyWithASettingsFile) {
  struct Case {
    bool SettingsFile;
    uint16_t Status;
    const char* Log;
    bool Message;
  };
  // Without a settings file the port is never opened, yet port 1 is still closed at exit. With the
  // file, port 2 from the record is used.
  const Case cases[] = {
      {false, 0, "close(1) ", false},
      {true, 0, "open modem(10,3) close(2) ", false},
      {true, 3, "open modem(10,3) close(2) ", false},
      {true, 1, "open close(2) ", true},
      {true, 2, "open close(2) ", true},
      {true, 0x8000, "open close(2) ", true},
  };
  std::string record = DefaultRecord();
  // Overwrites the first 7 bytes of the default record with the port fields.
  record.replace(0, 7, std::string("\x02\x00\x60\x09", 4) + "E\x07\x02"); // COM2 2400 E 7 2
  const std::string message = "Unable to Open Com Port Selected";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.SettingsFile) + " " + std::to_string(c.Status));
    ResetPc();
    std::filesystem::remove(File("VELTRANO.DEF"));
    if (c.SettingsFile) WriteBytes("VELTRANO.DEF", record);
    Seen_.Log.clear();
    Seen_.PortStatus = c.Status;
    // 1200 hundredths is 12 s, past the message's 10 s display.
    ScriptKeyAfter(1200, 27); // after the message's own time-out
    ASSERT_EQ(Run({}), 0);
    EXPECT_EQ(Seen_.Log, c.Log);
    if (c.SettingsFile) {
      EXPECT_EQ(Seen_.Args, (std::vector<int>{2, 2400, 'E', 7, 2}));
    }
    EXPECT_EQ(Seen(message), c.Message);
    EXPECT_EQ(Beeped(), c.Message);
    if (c.Message) {
      EXPECT_NEAR(ShownMs(message), 10000, 50);
      // The port message comes before the menu is first drawn.
      EXPECT_EQ(Screens[FirstSeen(message)].find("Main Menu"), std::string::npos);
    }
  }
}

TEST_F(RunTest, ExitClosesThePortThenTheScreenThenThePrinter) {
  WriteBytes("CONFIG.FIL", "DB\r\n"); // the run's own mode is 2
  ScriptKeyAfter(5, 27);
  ASSERT_EQ(Run({}), 0);
  EXPECT_EQ(SavedTextMode, 2);
  EXPECT_EQ(Seen_.Log, "close(1) ");
  // The port closes after the menu is gone but while the contact box is still shown and the
  // printer still open. The printer closes after that, and the run's mode 2 is put back last, over
  // the 7 the hook set.
  EXPECT_FALSE(Seen_.MenuAtClose);
  EXPECT_TRUE(Seen_.ContactBoxAtClose);
  EXPECT_TRUE(Seen_.PrinterAtClose);
  EXPECT_FALSE(PrinterFile.IsOpen());
  EXPECT_EQ(CurrentTextMode(), 2);
}

TEST_F(RunTest, PrinterDeviceFollowsThePrinterPort) {
  struct Case {
    char Port;
    bool Lpt1, Lpt2; // the host printer can be written
    bool Message;
  };
  const Case cases[] = {
      {'1', true, false, false},
      {'1', false, true, true},
      {'2', false, true, false},
      {'2', true, false, true},
  };
  std::string record = DefaultRecord();
  const std::string message = "Selected Printer Not Available";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.Port) + " " + std::to_string(c.Lpt1) + std::to_string(c.Lpt2));
    ResetPc();
    for (int n : {1, 2}) {
      bool ok = n == 1 ? c.Lpt1 : c.Lpt2;
      std::string name = "LPT" + std::to_string(n) + ".PRN";
      // A writable file in the test directory stands for an available printer. A path under the
      // missing NODIR makes opening it fail.
      HostSettings().Lpt[n] =
          PrinterTarget{PrinterTarget::File, (ok ? File(name) : File("NODIR") / name).string()};
    }
    // Byte 613 of the record selects the printer port.
    record[613] = c.Port;
    WriteBytes("VELTRANO.DEF", record);
    // Making the port fail as well brings both messages, so their order can be checked.
    Seen_.PortStatus = 1; // both messages: the printer's comes first
    bool openAtMenu = false;
    // Records whether the printer is open whenever the menu is on screen.
    OnIdle = [&] {
      if (ScreenText(3).find("Main Menu") != std::string::npos) openAtMenu = PrinterFile.IsOpen();
    };
    ScriptKeyAfter(2500, 27);
    ASSERT_EQ(Run({}), 0);
    EXPECT_EQ(openAtMenu, !c.Message);
    EXPECT_EQ(Seen(message), c.Message);
    if (c.Message) {
      // The port's message follows at once, after its beep.
      EXPECT_NEAR(ShownMs(message), 10050, 50);
      EXPECT_LT(FirstSeen(message), FirstSeen("Unable to Open Com Port Selected"));
    }
  }
}

TEST_F(RunTest, EachKeyEntersItsChoice) {
  const struct {
    std::vector<uint8_t> Scans; // extended keys first
    char Key;
    const char* Log;
  } cases[] = {
      {{}, '1', "online "},
      {{}, '2', "review "},
      {{}, '3', "maps "},
      {{}, '5', "form params "},
      {{}, '6', "macros "},
      {{}, '7', "help "},
      {{}, '4', ""}, // no such choice
      {{Scan::Down, Scan::Down, Scan::Down}, '\r', "form params "},
      {{Scan::Down, Scan::Down, Scan::Down, Scan::Down, Scan::Down}, '\r', "help "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Log);
    ResetPc();
    // Removing the file makes each case start from defaults, hence the closing "close(1) ".
    std::filesystem::remove(File("VELTRANO.DEF"));
    Seen_.Log.clear();
    for (uint8_t scan : c.Scans)
      ScriptKeyAfter(5, 0, scan);
    ScriptKeyAfter(5, static_cast<uint8_t>(c.Key));
    ScriptKeyAfter(5, 27);
    ASSERT_EQ(Run({}), 0);
    EXPECT_EQ(Seen_.Log, std::string(c.Log) + "close(1) ");
  }
}

TEST_F(RunTest, EachChoiceStartsWithAbortFlagClearAndTheMenuOpen) {
  // Neither log entry has a "!", so the flag is cleared before each choice, including after the
  // first online action sets it.
  AbortFlag = true;
  ScriptKeyAfter(5, '1');
  ScriptKeyAfter(5, '1');
  ScriptKeyAfter(5, 27);
  ASSERT_EQ(Run({}), 0);
  EXPECT_EQ(Seen_.Log, "online online close(1) ");
}

TEST_F(RunTest, NoMemoryForTheFormIsReported) {
  Seen_.FormMemory = false;
  ScriptKeyAfter(5, '5');
  ScriptKeyAfter(1200, 27);
  ASSERT_EQ(Run({}), 0);
  // The form reported no memory, so parameters never ran.
  EXPECT_EQ(Seen_.Log, "form close(1) ");
  EXPECT_NEAR(ShownMs("Not Enough Memory"), 10000, 50);
  EXPECT_TRUE(Beeped());
}

TEST_F(RunTest, RefusedEscWaitsForAKeyAndPutsTheBarOnTheFirstEntry) {
  struct Stuck {};
  ScriptKeyAfter(5, '2');
  ScriptKeyAfter(5, 27);     // leaving is refused
  // The space at 60 s finds the message still up.
  ScriptKeyAfter(6000, ' '); // a minute later the message is still there
  SetStuckHandler([] { throw Stuck{}; });
  SetStuckLimit(100);
  EXPECT_THROW(Run({"/O12"}), Stuck);
  EXPECT_EQ(Seen_.Log, "review ");
  EXPECT_NEAR(ShownMs("Option Not Available"), 60000, 100);
  // After the refusal the bar is back on entry 1, drawn exactly as on the first screen.
  EXPECT_EQ(Row(LastScreen(), 4), Row(Screens.front(), 4)) << Row(LastScreen(), 4);
  EXPECT_NE(Row(LastScreen(), 4)
                .find("\x10"
                      "1. GO ONLINE"),
            std::string::npos);
}

TEST_F(RunTest, OtherAltLettersBeep) {
  ScriptKeyAfter(5, 0, Scan::AltX);
  ScriptKeyAfter(50, 27);
  ASSERT_EQ(Run({}), 0);
  EXPECT_TRUE(Beeped());
  EXPECT_FALSE(Seen("Author/Program Information:"));
}

TEST_F(RunTest, AboutBoxClosesAfterSixSecondsOrAtAKeyWhichIsDropped) {
  ScriptKeyAfter(5, 0, Scan::AltI);
  ScriptKeyAfter(800, 27);
  ASSERT_EQ(Run({}), 0);
  // Six seconds from the end of the chime.
  EXPECT_NEAR(ShownMs("Author/Program Information:"), 6000, 30);

  ResetPc();
  ScriptKeyAfter(5, 0, Scan::AltI);
  ScriptKeyAfter(100, '6');
  ScriptKeyAfter(50, 27);
  ASSERT_EQ(Run({}), 0);
  // Alt-I comes at 50 ms, the 500 ms chime ends at 550 ms and the '6' arrives at 1050 ms, so the
  // box is seen for 500 ms. The key is then dropped, so macros never run.
  EXPECT_NEAR(ShownMs("Author/Program Information:"), 1050 - 550, 30);
  EXPECT_EQ(Seen_.Log.find("macros"), std::string::npos) << Seen_.Log;
}

TEST_F(RunTest, SettingsFileThatCannotBeCreatedStopsTheProgram) {
  testing::internal::CaptureStderr();
  // The /P= prefix names the settings file, which gets .DEF added. NODIR does not exist, so
  // creating the file fails with ENOENT, the error goes to stderr and the exit code is nonzero.
  int code = Run({"/P=NODIR\\X"});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(code, 0);
  EXPECT_NE(err.find("NODIR\\X.DEF"), std::string::npos) << err;
  EXPECT_NE(err.find(std::strerror(ENOENT)), std::string::npos) << err;
}

TEST_F(RunTest, MenuKeysHandleOnlyTheAboutKey) {
  InitScreen();
  for (uint8_t index = 1; index <= 8; ++index) {
    SCOPED_TRACE(int(index));
    char key = 0, scan = static_cast<char>(Scan::AltI);
    // Alt-I counts as handled only when index is 1, and the call never changes key or scan.
    EXPECT_EQ(MainMenuKeys(key, scan, index, 0, 1), index == 1);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(scan, static_cast<char>(Scan::AltI));
  }
}

} // namespace
