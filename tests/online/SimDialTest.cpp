// The modem control against the simulated modem, started for COM1 = sim
// with a socket pair as its line and carrier reported on its descriptor.
#include <cstdlib>
#include <string>

#include "SimLineFixture.h"
#include "online/Modem.h"
#include "online/SerialPort.h"
#include "platform/SerialKit.h"
#include "startup/Screens.h"

namespace {

bool CarrierDuringTerminal = false;
uint16_t BaudDuringTerminal = 0;
int Terminals = 0;
void Terminal() {
  ++Terminals;
  CarrierDuringTerminal = CarrierDetect(Config.ComPort);
  BaudDuringTerminal = Config.Baud;
}

class SimDialTest : public SimLineTest {
protected:
  void SetUp() override {
    SimLineTest::SetUp();
    ModemReady = false;
    Terminals = 0;
    CarrierDuringTerminal = false;
    RunTerminalCall = Terminal;
    InitModemWindow = WindowSpec{};
    InitModemWindow.Width = 31;
    InitModemWindow.Height = 2;
  }
  void TearDown() override {
    RunTerminalCall = nullptr;
    SimLineTest::TearDown();
  }
  void Number(const std::string& number) { Config.ServiceNumber = ScrambleText(number); }
};

TEST_F(SimDialTest, InitialisesConnectsAtTheReportedSpeedAndHangsUp) {
  Config.Baud = 1200;
  Number("1-800-555-0124"); // CONNECT 2400
  DialService();
  EXPECT_TRUE(ModemReady);
  EXPECT_EQ(Terminals, 1);
  EXPECT_TRUE(CarrierDuringTerminal);
  EXPECT_EQ(BaudDuringTerminal, 2400);
  EXPECT_EQ(Config.Baud, 2400);
  // The hang-up string took the modem back to commands and hung up.
  EXPECT_TRUE(CarrierSettlesAt(false));
  EXPECT_TRUE(Settles([] { return RxTicker.Text.find("OK") != std::string::npos; }))
      << RxTicker.Text;
}

TEST_F(SimDialTest, BusyEndsTheDialWithoutTheTerminal) {
  Number("1-800-555-0101");
  DialService();
  EXPECT_TRUE(ModemReady);
  EXPECT_TRUE(AbortFlag);
  EXPECT_EQ(Terminals, 0);
  EXPECT_FALSE(CarrierDetect(1));
}

TEST_F(SimDialTest, AModemThatAnswersOnlyTheThirdInitialisation) {
  setenv("VELTRAN_SIM", "--answer-ms 20 --ignore-lines 2", 1);
  ASSERT_EQ(OpenPort(1, 1200, 'N', 8, 1), KitStatus::Done);
  InitModem(10, 3);
  EXPECT_TRUE(ModemReady);
}

} // namespace
