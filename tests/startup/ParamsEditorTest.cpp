// The communication parameters form: what it shows, what it accepts, what
// F10 and Esc store, and which changes re-open the port, modem and printer.
#include <chrono>
#include <cstring>

#include "StartupFixture.h"
#include "online/Modem.h"
#include "online/SerialPort.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "startup/Config.h"
#include "startup/ParamsEditor.h"

namespace {

using namespace ParamField;

// What the stand-ins for the serial layer saw.
struct PortLog {
  // Status that every FakeOpenPort call returns. It is zero by default, and
  // PortThatCannotBeOpenedIsReported sets it to 2 once the form is up, so that only the re-open
  // sees it.
  uint16_t Status = 0;
  // Each fake appends "name(args) " with a trailing space, so a whole run compares as one string,
  // as with StartAndExit.
  std::string Calls;
  // Arguments of the latest open only, overwritten on each call. The parity letter is kept as its
  // character code.
  std::vector<int> OpenArgs;
  // Stays "none" until FakeInitModem runs, so a test can tell an init that never happened from one
  // that found an empty ticker.
  std::string TickerAtInit = "none";
};
// Global because the fakes are plain function pointers that cannot capture. SetUp resets it for
// every test.
PortLog Port_;

// Opens nothing. It logs the call, keeps the line settings and hands back the scripted status.
uint16_t FakeOpenPort(uint16_t port, uint16_t baud, char parity, uint8_t data, uint8_t stop) {
  Port_.Calls += "open(" + std::to_string(port) + ") ";
  Port_.OpenArgs = {port, baud, parity, data, stop};
  return Port_.Status;
}
// Copies the receive ticker at the moment of init, so a re-initialisation can be checked for
// having cleared the "OK" left by the start.
void FakeInitModem(int col, int row) {
  Port_.Calls += "modem(" + std::to_string(col) + "," + std::to_string(row) + ") ";
  Port_.TickerAtInit = RxTicker.Text;
  // The failed-open test expects this false at the end, although the start-up init set it here.
  ModemReady = true;
}
void FakeClosePort(uint16_t port) {
  Port_.Calls += "close(" + std::to_string(port) + ") ";
}

// Start-up with a settings file, then the exit.
const std::string StartAndExit = "open(1) modem(10,3) close(1) ";

class ParamsEditorTest : public StartupTest {
protected:
  // Clears the log so no calls from an earlier test remain, then routes the start-up's serial
  // calls to the fakes.
  void SetUp() override {
    StartupTest::SetUp();
    Port_ = PortLog();
    StartupPortCalls = {FakeOpenPort, FakeInitModem, FakeClosePort};
    // Maps the second printer to a file in the test folder, so a switch to LPT2 shows up as
    // LPT2.PRN appearing.
    HostSettings().Lpt[2] = PrinterTarget{PrinterTarget::File, File("LPT2.PRN").string()};
    // The flag outlives a single run of the editor, so each test starts with it cleared.
    DecoderRequired = false;
  }

  // The record a fresh start writes, changed by the caller through Config.
  ConfigRecord Defaults() {
    // Loading with no settings file fills Config with the fresh-start record. The file it writes
    // is removed so each test decides what VELTRANO.DEF holds.
    std::string error;
    EXPECT_TRUE(LoadSettings(error));
    std::filesystem::remove(File("VELTRANO.DEF"));
    return Config;
  }
  void WriteSettings(const ConfigRecord& c) {
    // Writes the record's raw bytes, sizeof the struct long, in the same layout that Saved reads
    // back.
    WriteBytes("VELTRANO.DEF", std::string(reinterpret_cast<const char*>(&c), sizeof c));
  }
  ConfigRecord Saved() const {
    ConfigRecord c;
    std::string bytes = ReadBytes("VELTRANO.DEF");
    EXPECT_EQ(bytes.size(), sizeof c);
    // The min keeps a short or missing file from being over-read; the size mismatch has already
    // been reported by the EXPECT above.
    std::memcpy(static_cast<void*>(&c), bytes.data(), std::min(bytes.size(), sizeof c));
    return c;
  }

  // Keys, each five hundredths after the one before.
  void Key(uint8_t code, uint8_t scan = 0) { ScriptKeyAfter(5, code, scan); }
  void Type(std::string_view text) {
    for (char c : text)
      Key(static_cast<uint8_t>(c));
  }
  // A count of zero sends nothing, so GoTo(1) stays on field 1.
  void Press(uint8_t scan, int times = 1) {
    for (int i = 0; i < times; ++i)
      Key(0, scan);
  }
  // From field 1 down to the given field.
  void GoTo(int field) { Press(Scan::Down, field - 1); }
  void Esc() { Key(27); }
  // A second after a message opened (its beep has sounded): closes it.
  void CloseMessage() { ScriptKeyAfter(100, ' '); }

  // Choice 5, the caller's keys, then Esc at the menu.
  void RunEditor(const std::function<void()>& keys) {
    // Menu choice 5 opens the editor. The Esc sent after the caller's keys leaves the main menu,
    // which lets Run return.
    Key('5');
    keys();
    Esc();
    // A local exception type thrown by the stuck handler breaks out of Run when no progress is
    // made within the limit, instead of hanging the test.
    struct Stuck {};
    SetStuckLimit(2000);
    SetStuckHandler([] { throw Stuck{}; });
    int code = -1;
    bool stuck = false;
    try {
      code = Run({});
    } catch (const Stuck&) {
      stuck = true;
    }
    // Removed before the assertion, so that a failure does not leave the handler set for the next
    // case of a looping test.
    SetStuckHandler(nullptr);
    ASSERT_FALSE(stuck) << "stuck at:\n" << (Screens.empty() ? "" : Screens.back());
    EXPECT_EQ(code, 0);
  }

  // Any tone at 500 Hz counts as a beep.
  static bool Beeped() {
    for (const Tone& t : SpeakerLog())
      if (t.Hz == 500) return true;
    return false;
  }
  // The last screen seen that held the text.
  std::string LastWith(const std::string& text) const {
    // Searches backwards so the newest matching screen wins. It returns an empty string when none
    // matched, which makes the callers' find checks fail.
    for (auto s = Screens.rbegin(); s != Screens.rend(); ++s)
      if (s->find(text) != std::string::npos) return *s;
    return {};
  }
};

TEST_F(ParamsEditorTest, EscTouchesNothing) {
  ConfigRecord c = Defaults();
  WriteSettings(c);
  WriteBytes("CONFIG.FIL", "dc\r\n");
  const std::string before = ReadBytes("VELTRANO.DEF");
  // Backdating by a day makes any rewrite visible through the timestamp, even when the bytes come
  // out the same.
  const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::filesystem::last_write_time(File("VELTRANO.DEF"), stamp);
  RunEditor([&] {
    // "2" goes into Comm Port, but Esc discards it, so ComPort stays 1 and no port call is added.
    Type("2");
    Press(Scan::Down); // Baud Rate
    Esc();
  });
  EXPECT_TRUE(Seen("Communication Parameters/Setup Information"));
  EXPECT_EQ(ReadBytes("VELTRANO.DEF"), before);
  EXPECT_EQ(std::filesystem::last_write_time(File("VELTRANO.DEF")), stamp);
  EXPECT_EQ(ReadBytes("CONFIG.FIL"), "dc\r\n");
  EXPECT_EQ(Config.ComPort, 1);
  EXPECT_EQ(Port_.Calls, StartAndExit);
}

TEST_F(ParamsEditorTest, F10WithoutChangesRewritesTheSameBytesAndReopensNothing) {
  ConfigRecord c = Defaults();
  // Unusual values in the reserved field and the decoder path must survive the load and save
  // unchanged.
  c.Reserved = "KEPT";
  c.DecoderPath = "C:\\DECODE";
  WriteSettings(c);
  WriteBytes("CONFIG.FIL", "DC\r\n");
  const std::string before = ReadBytes("VELTRANO.DEF");
  const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::filesystem::last_write_time(File("VELTRANO.DEF"), stamp);
  // The printer the start opened: a re-open would create its file again.
  bool removed = false;
  // Deletes the printer file the start created, once, at the first idle. A re-open by the editor
  // would create it again.
  OnIdle = [&] {
    if (!removed) removed = std::filesystem::remove(File("LPT1.PRN"));
  };
  RunEditor([&] { Press(Scan::F10); });
  EXPECT_EQ(ReadBytes("VELTRANO.DEF"), before);
  // Same bytes but a new timestamp: F10 always rewrites the file.
  EXPECT_NE(std::filesystem::last_write_time(File("VELTRANO.DEF")), stamp) << "not rewritten";
  EXPECT_EQ(ReadBytes("CONFIG.FIL"), "DC\r\n");
  EXPECT_EQ(Port_.Calls, StartAndExit);
  EXPECT_TRUE(removed);
  EXPECT_FALSE(std::filesystem::exists(File("LPT1.PRN")));
}

TEST_F(ParamsEditorTest, OnlyLineSettingsAndInitStringReopenThePort) {
  struct Case {
    const char* What;
    int Field;
    const char* Keys;  // typed after Ctrl-End blanked the field
    const char* Calls; // between the start and the exit
    std::vector<int> OpenArgs;
  };
  // The first two cases change strings that need no re-open, so nothing appears between the start
  // and the exit. Tracing the port case gives "open(1) modem(10,3) close(1) open(2) modem(20,16)
  // close(2) ", with the exit closing the new port.
  const Case cases[] = {
      {"hang-up string", ModemHangup, "ATH", "", {1, 1200, 'N', 8, 1}},
      {"dial prefix", DialPrefix, "9,", "", {1, 1200, 'N', 8, 1}},
      {"init string", ModemInit, "ATZ", "close(1) open(1) modem(20,16) ", {1, 1200, 'N', 8, 1}},
      {"port", ComPort, "2", "close(1) open(2) modem(20,16) ", {2, 1200, 'N', 8, 1}},
      {"speed", Baud, "2400", "close(1) open(1) modem(20,16) ", {1, 2400, 'N', 8, 1}},
      {"parity", Parity, "E", "close(1) open(1) modem(20,16) ", {1, 1200, 'E', 8, 1}},
      {"data bits", DataBits, "7", "close(1) open(1) modem(20,16) ", {1, 1200, 'N', 7, 1}},
      {"stop bits", StopBits, "2", "close(1) open(1) modem(20,16) ", {1, 1200, 'N', 8, 2}},
  };
  // The fresh-start record opens COM1 at 1200, N, 8, 1, as the unchanged OpenArgs rows show.
  const ConfigRecord c = Defaults();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    // Each case starts from a reset machine and the same settings file, so the cases do not affect
    // one another.
    ResetPc();
    WriteSettings(c);
    Port_ = PortLog();
    // Left as the start-up would leave it. An empty value at init proves the editor cleared it
    // before re-initialising.
    RxTicker.Text = "OK";
    RunEditor([&] {
      GoTo(k.Field);
      Press(Scan::CtrlEnd);
      Type(k.Keys);
      Press(Scan::F10);
    });
    // A re-initialisation waits for a new "OK", not the one the start saw.
    if (*k.Calls) {
      EXPECT_EQ(Port_.TickerAtInit, "");
    }
    EXPECT_EQ(Port_.Calls, "open(1) modem(10,3) " + std::string(k.Calls) + "close(" +
                               std::to_string(k.OpenArgs[0]) + ") ");
    EXPECT_EQ(Port_.OpenArgs, k.OpenArgs);
  }
  // Checks only the last case's record, the stop bits set to 2.
  EXPECT_EQ(Saved().StopBits, 2);
}

TEST_F(ParamsEditorTest, PortThatCannotBeOpenedIsReportedAndTheModemLeftAlone) {
  WriteSettings(Defaults());
  // The start-up's open still succeeds, because the status only turns to 2 once row 2 shows the
  // form.
  OnIdle = [] {
    if (ScreenText(2).find("Communication Parameters") != std::string::npos) Port_.Status = 2;
  };
  RunEditor([&] {
    GoTo(ModemInit);
    Press(Scan::CtrlEnd);
    Type("ATZ");
    Press(Scan::F10);
    CloseMessage(); // closes the message
  });
  EXPECT_TRUE(Seen("Unable to Open Com Port Selected"));
  // After the failed re-open no modem call follows, and the exit still closes port 1.
  EXPECT_EQ(Port_.Calls, "open(1) modem(10,3) close(1) open(1) close(1) ");
  EXPECT_FALSE(ModemReady);
  // The record is saved even though the port could not be opened.
  EXPECT_EQ(Saved().ModemInit.Str(), "ATZ");
}

TEST_F(ParamsEditorTest, PrinterPortChangeReopensThePrinter) {
  WriteSettings(Defaults());
  RunEditor([&] {
    GoTo(PrinterPort);
    // Only one character is typed, with no Enter: a one-letter field is left as soon as it is
    // filled.
    Type("2");
    Press(Scan::F10);
  });
  EXPECT_TRUE(std::filesystem::exists(File("LPT2.PRN")));
  EXPECT_EQ(Saved().PrinterPort.Str(), "2");
  EXPECT_EQ(Port_.Calls, StartAndExit);
}

TEST_F(ParamsEditorTest, SpeedsAcceptedAndRefused) {
  struct Case {
    const char* Typed;
    bool Accepted;
    uint16_t Stored;
  };
  // The leading zero in "0300" is accepted and stored as 300. Refused entries leave the default
  // 1200 in place.
  const Case cases[] = {
      {"300", true, 300},    {"0300", true, 300},   {"9600", true, 9600},
      {"24A0", false, 1200}, {"2401", false, 1200}, {"", false, 1200},
  };
  const ConfigRecord c = Defaults();
  const std::string message = "Please enter 300/1200/2400/4800 or 9600";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Typed);
    ResetPc();
    WriteSettings(c);
    RunEditor([&] {
      GoTo(Baud);
      Press(Scan::CtrlEnd);
      Type(k.Typed);
      // A four-digit entry fills the field and leaves it. Shorter ones, including the empty case,
      // need Enter to run the check.
      if (std::strlen(k.Typed) < 4) Key('\r');
      if (!k.Accepted) {
        CloseMessage(); // closes the message
        Key('\r');      // still in the field: Enter runs the check again
        CloseMessage();
        Esc();
      } else {
        Press(Scan::F10);
      }
    });
    EXPECT_EQ(Seen(message), !k.Accepted);
    EXPECT_EQ(Saved().Baud, k.Stored);
  }
}

// Each wrong letter must bring up its field's message with a beep. ShownMs below 1000 shows that
// CloseMessage's key closed it.
TEST_F(ParamsEditorTest, CheckMessagesOfTheLetterFields) {
  struct Case {
    int Field;
    const char* Typed;
    const char* Message;
  };
  const Case cases[] = {
      {ComPort, "5", "Please enter COM1, COM2, COM3 or COM4"},
      {Parity, "S", "Please enter an E, O or N"},
      {DataBits, "6", "Please enter 7 or 8"},
      {StopBits, "3", "Please enter a 1 or 2"},
      {LocalEcho, "X", "Must enter a (Y)es or (N)o"},
      {PrinterPort, "3", "Please enter LPT1 or LPT2"},
      {PrintAll, " ", "Must enter a (Y)es or (N)o"},
      {PulseTone, "D", "Please enter P or T"},
      {ColourLetter, "M", "Please enter C or B"},
      {VideoLetter, "C", "Please enter D or B"},
      {Graphics, "X", "Must enter a (Y)es or (N)o"},
      {UseDecoder, "1", "Must enter a (Y)es or (N)o"},
      {AutoLogon, "J", "Must enter a (Y)es or (N)o"},
      {DecodedWx, "0", "Must enter a (Y)es or (N)o"},
  };
  const ConfigRecord c = Defaults();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Message + std::string(" field ") + std::to_string(k.Field));
    ResetPc();
    WriteSettings(c);
    RunEditor([&] {
      GoTo(k.Field);
      Type(k.Typed);  // one character fills the field and leaves it
      CloseMessage(); // closes the message
      Esc();
    });
    EXPECT_TRUE(Seen(k.Message));
    EXPECT_TRUE(Beeped());
    EXPECT_LT(ShownMs(k.Message), 1000) << "closed by the key, not its time-out";
  }
}

TEST_F(ParamsEditorTest, LettersAreUpperCaseAndSecretsMasked) {
  WriteSettings(Defaults());
  RunEditor([&] {
    GoTo(LocalEcho);
    Type("y");
    // Presses Down AccessCode - PrinterPort times, counting from the field that the Local Echo
    // letter left the cursor in.
    GoTo(AccessCode - PrinterPort + 1); // the letter left for Printer Port
    // Four characters do not fill the field, so Enter is needed to leave it.
    Type("ab12");
    Key('\r');
    Type("pw");
    Key('\r');
    Press(Scan::F10);
  });
  const std::string screen = LastWith("Password [");
  EXPECT_NE(screen.find("Local Echo [Y]"), std::string::npos) << screen;
  // Masked fields show one star per character, padded with spaces inside the brackets.
  EXPECT_NE(screen.find("Access Code [****        ]"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Password [**          ]"), std::string::npos) << screen;
  ConfigRecord s = Saved();
  EXPECT_EQ(s.LocalEcho, 1);
  // The secrets are stored scrambled, and in upper case as shown.
  EXPECT_EQ(UnscrambleText(s.AccessCode.Str()), "AB12");
  EXPECT_EQ(UnscrambleText(s.Password.Str()), "PW");
}

TEST_F(ParamsEditorTest, LowerCaseTextsAreSavedInUpperCaseUntouched) {
  ConfigRecord c = Defaults();
  c.DecoderPath = "c:\\decode";
  WriteSettings(c);
  WriteBytes("CONFIG.FIL", "bc\r\n");
  RunEditor([&] { Press(Scan::F10); });
  EXPECT_EQ(Saved().DecoderPath.Str(), "C:\\DECODE");
  // F10 rewrites CONFIG.FIL in upper case even when nothing was edited. The two letters keep their
  // order.
  EXPECT_EQ(ReadBytes("CONFIG.FIL"), "BC\r\n") << "video letter first, then colour";
}

TEST_F(ParamsEditorTest, DecoderFieldsRequiredOnlyAfterUseDecoderWasPassed) {
  ConfigRecord c = Defaults();
  c.UseDecoder = 1;
  WriteSettings(c);
  const std::string message = "You must enter a Decoder Command Line";
  RunEditor([&] {
    // Passing Use Decoder while it holds "Y" is what makes the path required.
    GoTo(DecoderPath); // passes Use Decoder ("Y") on the way
    Key('\r');         // empty path
    CloseMessage();    // closes the message
    // After the message, Esc does not leave the form. It returns to editing the empty field.
    Esc();             // turned into "edit again"
    Type("C:\\DEC");   // typed into the same field
    Esc();             // leaves the editor, nothing stored
  });
  EXPECT_TRUE(Seen(message));
  EXPECT_TRUE(LastWith(message).find("Decoder Drive and Path [") != std::string::npos);
  EXPECT_TRUE(Seen("Decoder Drive and Path [C:\\DEC"));
  // Leaving with Esc still keeps the requirement set.
  EXPECT_TRUE(DecoderRequired) << "kept for the next run of the editor";
  EXPECT_EQ(Saved().DecoderPath.Str(), "");
  EXPECT_EQ(Port_.Calls, StartAndExit);
}

TEST_F(ParamsEditorTest, UseDecoderNoFreesTheDecoderFields) {
  ConfigRecord c = Defaults();
  c.UseDecoder = 1;
  WriteSettings(c);
  // Answering "N" must clear a requirement left by an earlier run, after which the two empty
  // fields pass.
  DecoderRequired = true; // as an earlier run of the editor left it
  RunEditor([&] {
    GoTo(UseDecoder);
    Type("N");
    Key('\r'); // empty path
    Key('\r'); // empty command
    Press(Scan::F10);
  });
  EXPECT_FALSE(Seen("You must enter a Decoder Command Line"));
  EXPECT_FALSE(DecoderRequired);
  EXPECT_EQ(Saved().UseDecoder, 0);
}

TEST_F(ParamsEditorTest, F10InTheEmptyRequiredFieldSavesWithoutTheCheck) {
  ConfigRecord c = Defaults();
  WriteSettings(c);
  RunEditor([&] {
    GoTo(UseDecoder);
    Type("Y"); // leaves for the path
    // F10 saves straight from the empty required field without checking it, yet the requirement
    // stays set.
    Press(Scan::F10);
  });
  EXPECT_FALSE(Seen("You must enter a Decoder Command Line"));
  EXPECT_EQ(Saved().UseDecoder, 1);
  EXPECT_TRUE(DecoderRequired);
}

TEST_F(ParamsEditorTest, GraphicsWithoutAnAdapterWaitsForAKey) {
  HostSettings().Adapter = AdapterKind::None;
  WriteSettings(Defaults());
  const std::string message = "EGA or VGA Card not Detected";
  RunEditor([&] {
    GoTo(Graphics);
    Type("Y");
    // Key delays are in hundredths of a second, so 6000 is a minute. ShownMs of at least 59000 ms
    // shows the message had no time-out of its own.
    ScriptKeyAfter(6000, ' '); // a minute later the message is still there
    Type("N");
    Press(Scan::F10);
  });
  EXPECT_GE(ShownMs(message), 59000);
  // The "N" typed after the message replaces the refused "Y".
  EXPECT_EQ(Saved().Graphics, 0);
}

TEST_F(ParamsEditorTest, SeventyCharacterDecoderCommandRoundTrip) {
  ConfigRecord c = Defaults();
  const std::string command =
      "DECODE.EXE C:\\VELTRANO\\VELTRANO.LOG C:\\VELTRANO\\VELTRANO.DEC /QUIET /W";
  ASSERT_EQ(command.size(), 70u);
  c.DecoderCommand = command;
  WriteSettings(c);
  RunEditor([&] { Press(Scan::F10); });
  const std::string screen = LastWith("Command [");
  // The 70 characters split over two rows: 59 on the "Command [" row, and the remaining 11 on the
  // next row padded with 48 spaces to the same width of 59.
  EXPECT_NE(screen.find("Command [" + command.substr(0, 59) + "]"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[" + command.substr(59) + std::string(48, ' ') + "]"), std::string::npos)
      << screen;
  EXPECT_EQ(Saved().DecoderCommand.Str(), command);
}

TEST_F(ParamsEditorTest, LeavingTheLastFieldAsksAndYesSaves) {
  WriteSettings(Defaults());
  RunEditor([&] {
    GoTo(ModemHangup);
    Press(Scan::CtrlEnd);
    // Ctrl-End then Enter leaves the last field empty. That only draws a warning and then the save
    // question.
    Key('\r');
    CloseMessage();          // closes "We would really like to know this"
    ScriptKeyAfter(50, 'n'); // after the question's beep: not yet, back to field 1
    Type("3");               // Comm Port
    // The "3" filled Comm Port and moved to field 2, so GoTo's ModemHangup - 2 Down presses land
    // on Modem Hangup again.
    GoTo(ModemHangup - 1);
    Key('\r'); // the message and the question again
    CloseMessage();
    // Enter accepts the "Y" already shown in the question, so the record is saved with the empty
    // hang-up string.
    Key('\r'); // the answer shown, "Y": saved
  });
  EXPECT_TRUE(Seen("We would really like to know this"));
  EXPECT_TRUE(Seen("Screen ok? (Yes to Save) [Y]"));
  ConfigRecord s = Saved();
  EXPECT_EQ(s.ComPort, 3);
  EXPECT_EQ(s.ModemHangup.Str(), "");
}

TEST_F(ParamsEditorTest, F1ShowsHelpAndEditingGoesOnInTheSameField) {
  WriteSettings(Defaults());
  RunEditor([&] {
    GoTo(Parity);
    // F1 opens the help menu over the form. Its Esc returns to the same field, so "e" still goes
    // into Parity.
    Press(Scan::F1);
    Esc(); // the help menu
    Type("e");
    Press(Scan::F2); // beeps, the form goes on
    Press(Scan::F5); // does nothing
    Press(Scan::F10);
  });
  EXPECT_TRUE(Seen("Help on using Veltrano"));
  EXPECT_TRUE(Beeped());
  EXPECT_EQ(Saved().Parity, 'E');
}

TEST_F(ParamsEditorTest, HelpPopUpsShowTheirLinesBesideOrAboveTheField) {
  struct Case {
    int Field;
    int Row;              // screen row of the pop-up's top frame: below the field, or
                          // above it in the form's lower half
    int Col;              // screen column of its left frame: under the field, or
                          // moved left to end by column 74
    const char* Lines[3]; // as the pop-up shows them
  };
  const Case cases[] = {
      {Parity,
       7,
       26,
       {"Enter the Parity for the Service Selected.",
        "This could only be E for Even, O for Odd, or", "N for None. (DTC DUAT uses \"N\")"}},
      {VideoLetter,
       12,
       5,
       {"Answer D for Direct Video or B for Bios.  Some older video adapter",
        "cards appear \"snowy\".  If your screen gets \"snowy\" use B, otherwise",
        "use D.  Changes will take effect next time you load Veltrano."}},
      {ScreenWidth,
       12,
       20,
       {"Enter the Desired Screen width.  Veltrano allows for", "80 columns.", ""}},
      {LinesPerPage,
       11,
       15,
       {"Enter the Desired Lines per Page.  If you enter \"0\", the",
        "info will scroll off the screen.  If you enter \"22\", DUAT",
        "will ask you to continue when the page is full."}},
      {ModemInit,
       14,
       22,
       {"Enter the Initialization String for your Modem.",
        "Please see Option #3 (Advanced Functions) on the", "Help Menu. (Press F1 for Help Menu)"}},
  };
  const ConfigRecord c = Defaults();
  for (const Case& k : cases) {
    SCOPED_TRACE("field " + std::to_string(k.Field));
    ResetPc();
    WriteSettings(c);
    std::string popup;
    // Captures the three text rows inside the pop-up whenever the form is up and its corner stands
    // at the expected place. A later idle overwrites earlier captures.
    OnIdle = [&] {
      if (ScreenText(2).find("Communication Parameters") == std::string::npos) return;
      if (ScreenChar(k.Col, k.Row) != 0xDA) return; // its top-left corner
      popup.clear();
      for (int i = 0; i < 3; ++i)
        popup += ScreenText(k.Row + 1 + i, k.Col + 2, 79) + "\n";
    };
    RunEditor([&] {
      GoTo(k.Field);
      // Stopping on the field is enough to show its pop-up. Esc then leaves without saving.
      Esc();
    });
    ASSERT_FALSE(popup.empty()) << LastWith("Communication Parameters");
    for (int i = 0; i < 3; ++i) {
      const std::string row = popup.substr(0, popup.find('\n'));
      popup.erase(0, row.size() + 1);
      // An empty expected line means a two-line pop-up, so its bottom frame sits on that row.
      if (*k.Lines[i] == 0) {
        EXPECT_EQ(row.substr(0, 2), "\xC4\xC4") << "no third line: the bottom frame";
        continue;
      }
      const size_t n = std::strlen(k.Lines[i]);
      // One character more than the text is compared, so the space after it shows the line was
      // neither cut short nor run into other text.
      EXPECT_EQ(row.substr(0, n + 1), std::string(k.Lines[i]) + " ");
    }
  }
}

} // namespace
