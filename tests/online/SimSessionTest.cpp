// A whole session against the simulated modem and service in a process of
// their own, on the socket pair of COM1 = sim: main-menu choice 1 dials, the
// handshake, the logon answered by itself, a briefing captured and printed,
// a macro, Esc.
#include <cstdlib>
#include <string>

#include "SimLineFixture.h"
#include "online/Modem.h"
#include "online/Online.h"
#include "online/SerialPort.h"
#include "platform/Keyboard.h"
#include "platform/SerialKit.h"
#include "tests/support/Pc.h"
#include "tests/support/ScreenRead.h"

namespace {

class SimSessionTest : public SimLineTest {
protected:
  std::string SimOptions() const override { return "--fast --answer-ms 20"; }
  void SetUp() override {
    SimLineTest::SetUp();
    Config.ComPort = 1;
    Config.Baud = 2400;
    Config.Graphics = 0;
    Config.LinesPerPage = "0";
    Config.AutoLogon = 1;
    Config.AccessCode = ScrambleText("DEMO1991");
    Config.Password = ScrambleText("WEATHER");
    Config.TailNumber = ScrambleText("N12345");
    MacroTable[2].Key = LetterToScan('T');
    MacroTable[2].Text = "N12345";
    WriteBytes("VELTRANO.ID", "VLT04711\r\n");
    ASSERT_EQ(OpenPort(1, 2400, 'N', 8, 1), KitStatus::Done);
    InitModem(10, 3);
    ASSERT_TRUE(ModemReady);
    ASSERT_EQ(PrinterFile.Open("LPT1", DosFile::Write), 0);
  }
  void TearDown() override {
    SetIdleHook(nullptr);
    SimLineTest::TearDown();
  }
  // The service waits at a prompt with everything it said shown.
  static bool AtPrompt() { return KitInputCount(1) == 0 && RxTicker.Text.ends_with(".."); }
  static void Type(const std::string& keys) {
    for (char c : keys)
      ScriptKeyAfter(10, static_cast<uint8_t>(c));
  }
  static void Press(uint8_t scan) { ScriptKeyAfter(10, 0, scan); }
};

TEST_F(SimSessionTest, LogonBriefingPrinterMacroAndEsc) {
  int step = 0;
  bool secretOnTicker = false, maskedOnTicker = false;
  SetIdleHook([&, this] {
    const std::string& tx = TxTicker.Text;
    secretOnTicker = secretOnTicker || tx.find("DEMO1991") != std::string::npos ||
                     tx.find("WEATHER") != std::string::npos;
    maskedOnTicker = maskedOnTicker || tx.find("*******") != std::string::npos;
    if (step == 4 && TxTicker.Text.ends_with("N12345")) {
      step = 5; // the macro went out (the service echoes it after its prompt)
      Type("\x1B");
    }
    if (!AtPrompt()) return;
    if (step == 0 && OnScreen("DTC DUAT  MAIN MENU")) {
      step = 1;
      Type("2\r");
    } else if (step == 1 && OnScreen("WEATHER BRIEFING MENU")) {
      step = 2;
      Type("1\r"); // surface observations, captured
    } else if (step == 2 && OnScreen("END OF REPORT")) {
      step = 3;
      Press(Scan::F7);
      Type("4\r"); // winds aloft, captured and printed
    } else if (step == 3 && ReadBytes("VELTRANO.LOG").find("FT  3000") != std::string::npos) {
      step = 4;
      Press(Scan::F7);
      Press(Scan::AltT);
    }
  });
  GoOnline();
  PrinterFile.Close();
  EXPECT_EQ(step, 5) << ScreenDump();
  EXPECT_FALSE(secretOnTicker);
  EXPECT_TRUE(maskedOnTicker);
  EXPECT_TRUE(CarrierSettlesAt(false)) << "hung up";

  const std::string log = ReadBytes("VELTRANO.LOG");
  EXPECT_TRUE(log.starts_with("--------------------- Access on: 03/07/1991 @ ")) << log;
  EXPECT_NE(log.find("\r\nAccess Code..DEMO1991\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nMETAR K"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nFT  3000"), std::string::npos) << log;
  EXPECT_EQ(log.find("CONNECT"), std::string::npos) << "the modem's words are not captured";
  EXPECT_TRUE(log.ends_with(
      "--------------------------- End of DUAT Session. ---------------------------\r\n\x1A"))
      << log;
  const std::string history = ReadBytes("DUATREC.HIS");
  EXPECT_TRUE(history.starts_with("04711 03/07/1991 09:")) << history;
  const std::string printed = ReadBytes("LPT1.PRN");
  EXPECT_NE(printed.find("WINDS AND TEMPERATURES ALOFT\r\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("METAR K"), std::string::npos) << printed;
}

} // namespace
