// The modem control against the simulated modem, started for COM1 = sim
// with a socket pair as its line and carrier reported on its descriptor.
#include <chrono>
#include <cstdlib>
#include <string>

#include "OnlineFixture.h"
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

class SimDialTest : public OnlineTest {
protected:
  void SetUp() override {
    OnlineTest::SetUp();
    ResetKit(); // the line comes from the host setting
    HostSettings().Raw["VELTRAN_COM1"] = "sim";
    // The modem answers at once; the hang-up's pauses on the virtual clock
    // are short in real time, so its guard time (S12) is one fiftieth.
    setenv("VELTRAN_SIM", "--answer-ms 20", 1);
    Config.ModemInit = "ATE1 S12=1 V1 X4 S0=0!";
    InitSerialLayer();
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
    ResetKit(); // ends the simulator
    unsetenv("VELTRAN_SIM");
    OnlineTest::TearDown();
  }
  void Number(const std::string& number) { Config.ServiceNumber = ScrambleText(number); }
  // Waits until done() holds, for a while of real time (a loaded machine
  // runs the simulator late); what the modem says meanwhile goes to the
  // RX ticker.
  template <class Done> static bool Settles(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      uint8_t ch = 0;
      while (ReceiveChar(1, ch) == KitStatus::Done) {
      }
      if (done()) return true;
      Idle();
    }
    return false;
  }
  // Carrier as the simulator reports it, given a moment to say so.
  static bool CarrierSettlesAt(bool want) {
    return Settles([want] { return CarrierDetect(1) == want; });
  }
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
