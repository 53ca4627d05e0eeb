// The terminal against the briefing service on the far end of the line.
#include "TerminalFixture.h"
#include "platform/Console.h"

namespace {

class SessionTest : public TerminalTest {
protected:
  void SetUp() override {
    TerminalTest::SetUp();
    ConnectService();
    Config.ScreenWidth = "80";
    Config.LinesPerPage = "0";
    MacroTable[2].Key = LetterToScan('T');
    MacroTable[2].Text = "N12345";
    ASSERT_EQ(PrinterFile.Open("LPT1", DosFile::Write), 0);
  }
  // Runs the terminal with the log open, then closes the log.
  void Run() {
    ASSERT_EQ(OpenCaptureLog(), LogOpenResult::Opened);
    DrawStatusLine(false, false);
    RunTerminal();
    CloseCaptureLog();
    PrinterFile.Close();
  }
  // Keys a tenth of a second apart: a key typed while a character is being
  // sent is read by that wait.
  static void Type(const std::string& keys) {
    for (char c : keys)
      ScriptKeyAfter(10, static_cast<uint8_t>(c));
  }
  static void Press(uint8_t scan) { ScriptKeyAfter(10, 0, scan); }
  // Everything sent has been read and shown, and the terminal waits for
  // keys (keys typed during one of the program's waits are read by it).
  bool Quiet() const {
    return Line->Incoming.empty() && Service->Pending() == 0 && KitInputCount(1) == 0 &&
           RxTicker.Text.ends_with("..");
  }
  // What went out on the line but the flow control.
  std::string Typed() const {
    std::string s = Line->Sent;
    std::erase_if(s, [](char c) { return c == 0x11 || c == 0x13; });
    return s;
  }
  int Step = 0;
};

TEST_F(SessionTest, LogonBriefingPrinterMacroAndEsc) {
  OnIdle = [this] {
    using S = BriefingService::State;
    if (!Quiet()) return;
    if (Step == 0 && Service->Now() == S::MainMenu) {
      Step = 1;
      Type("2\r");
    } else if (Step == 1 && Service->Now() == S::Briefing) {
      Step = 2;
      Type("1\r"); // surface observations, captured
    } else if (Step == 2 && OnScreen("END OF REPORT") && Service->Now() == S::Briefing) {
      Step = 3;
      // the text paused: what was captured is on the disk
      EXPECT_NE(ReadBytes("VELTRANO.LOG").find("\r\nMETAR KCDH "), std::string::npos);
      Press(Scan::F7);
      Type("4\r"); // winds aloft, captured and printed
    } else if (Step == 3 && Service->Now() == S::Briefing) {
      Step = 4;
      Press(Scan::F7);
      Press(Scan::AltT);
      Press(Scan::AltX); // no macro: nothing
      Press(Scan::Up);   // nothing either
      Type("\x1B");
    }
  };
  Run();
  EXPECT_EQ(Step, 4);
  EXPECT_EQ(Service->CallerId(), "VLD04711") << "graphics on: maps asked for";
  EXPECT_EQ(ScreenText(25, 76, 78), "OFF") << "F7 twice";
  // the answers went out; the secret ones never showed on the ticker
  const std::string sent = Typed();
  EXPECT_NE(sent.find("DEMO1991\rWEATHER\r80\r0\r"), std::string::npos) << sent;
  EXPECT_TRUE(sent.ends_with("4\rN12345")) << sent;
  std::string log = ReadBytes("VELTRANO.LOG");
  EXPECT_TRUE(log.starts_with("--------------------- Access on: 03/07/1991 @ ")) << log;
  EXPECT_TRUE(log.ends_with(
      "--------------------------- End of DUAT Session. ---------------------------\r\n\x1A"));
  EXPECT_NE(log.find("\r\nMETAR KCDH "), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nFT  3000    6000"), std::string::npos) << log;
  EXPECT_NE(log.find("MAIN MENU"), std::string::npos);
  EXPECT_EQ(log.find("\x06"), std::string::npos) << "control characters are not captured";
  std::string printed = ReadBytes("LPT1.PRN");
  EXPECT_TRUE(printed.starts_with("Selection..4\r\n")) << "the whole line F7 came in";
  EXPECT_NE(printed.find("WINDS AND TEMPERATURES ALOFT\r\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("METAR K"), std::string::npos);
}

TEST_F(SessionTest, DecodedWeatherKeysGoOutOnceAtTheFirstMainMenu) {
  Config.DecodedWx = 1;
  OnIdle = [this] {
    if (!Quiet()) return;
    if (Step == 0 && !DecodedWxPending && Service->Now() == BriefingService::State::MainMenu) {
      Step = 1;
      Type("\r"); // the menu again: no second round of keys
    } else if (Step == 1 && Typed().ends_with("\r\r")) {
      Step = 2;
      Type("\x1B");
    }
  };
  Run();
  EXPECT_EQ(Step, 2);
  EXPECT_TRUE(Typed().ends_with("0\r1\rN12345\rM\r\r")) << Typed();
  EXPECT_TRUE(OnScreen("D  Decoded Weather for N12345"));
}

TEST_F(SessionTest, ServiceHangingUpMidBriefingEndsTheTerminalWithNothingLost) {
  Config.LinesPerPage = "0";
  OnIdle = [this] {
    if (Step == 0 && Quiet() && Service->Now() == BriefingService::State::MainMenu) {
      Step = 1;
      Type("2\r");
    } else if (Step == 1 && Quiet() && Service->Now() == BriefingService::State::Briefing) {
      Step = 2;
      Type("7\r");
    }
  };
  // the line drops in the middle of the briefing
  size_t fed = 0;
  std::string fedText;
  Line->OnSent = [this](FakeLine&, std::string_view bytes) {
    Service->Received(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  };
  SetIdleHook([&] {
    uint8_t buf[512];
    size_t n = Service->Take(buf, Step == 2 ? 64 : sizeof buf);
    Line->Feed(std::string_view(reinterpret_cast<char*>(buf), n));
    if (Step == 2) {
      fed += n;
      fedText.append(reinterpret_cast<char*>(buf), n);
    }
    if (Step == 2 && fed > 3000) {
      Step = 3;
      Line->Feed("\r\nNO CARRIER\r\n");
      Line->Carrier = false;
    }
    OnIdle();
  });
  Run();
  EXPECT_EQ(Step, 3);
  std::string log = ReadBytes("VELTRANO.LOG");
  EXPECT_NE(log.find("AREA FORECAST"), std::string::npos);
  // every line up to the drop, the one it cut short too
  const size_t lastEnd = fedText.rfind("\r\n");
  const size_t lineBefore = fedText.rfind("\r\n", lastEnd - 1);
  const std::string tail = fedText.substr(lineBefore + 2);
  EXPECT_TRUE(log.ends_with(tail + "\r\n" + std::string(27, '-') +
                            " End of DUAT Session. ---------------------------\r\n\x1A"))
      << tail << "\n"
      << log.substr(log.size() - 300);
}

} // namespace
