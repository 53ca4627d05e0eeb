// The simulated modem driven in-process on a clock of our own.
#include "sim/SimModem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A far end that records what it got and sends what it is given.
struct RecordingPeer : SimPeer {
  // Each field points into the fixture, so the test sees what the modem gave a peer that the modem
  // itself owns.
  std::string* Got;
  std::string* ToSend;
  bool* Hang;
  unsigned* Speed;
  RecordingPeer(std::string* got, std::string* toSend, bool* hang, unsigned* speed)
      : Got(got), ToSend(toSend), Hang(hang), Speed(speed) {}
  void Connected(unsigned speed) override { *Speed = speed; }
  void Received(const uint8_t* d, size_t n) override {
    Got->append(reinterpret_cast<const char*>(d), n);
  }
  // Hands over at most max bytes from the front of ToSend and erases them, so each byte is sent
  // only once.
  size_t Take(uint8_t* out, size_t max) override {
    size_t n = std::min(max, ToSend->size());
    std::copy_n(ToSend->begin(), n, out);
    ToSend->erase(0, n);
    return n;
  }
  bool HungUp() const override { return *Hang; }
};

class SimModemTest : public ::testing::Test {
protected:
  SimModemTest() { Make({}); }

  void Make(SimModemOptions o) {
    // Every peer built points at the same fixture strings. A modem remade by Make therefore keeps
    // adding to PeerGot, which is not cleared.
    o.MakePeer = [this] {
      return std::make_unique<RecordingPeer>(&PeerGot, &PeerSends, &PeerHangs, &PeerSpeed);
    };
    Modem = std::make_unique<SimModem>(o);
  }

  // Sends bytes a few milliseconds apart, as a terminal types them.
  void Type(std::string_view bytes, int gapMs = 5) {
    // Every byte gets its own time, gapMs after the last one. The escape tests depend on these
    // gaps to meet or miss the guard time.
    for (unsigned char c : bytes) {
      Now += gapMs;
      Modem->Receive(&c, 1, Now);
    }
  }
  void Wait(int ms) {
    // Lets the modem's timers run with no input.
    Now += ms;
    Modem->Advance(Now);
  }
  // Everything the modem has for the terminal now.
  std::string Read() {
    std::string s;
    uint8_t buf[256];
    size_t n;
    while ((n = Modem->Take(buf, sizeof buf)) > 0)
      s.append(reinterpret_cast<char*>(buf), n);
    return s;
  }
  // Types a command line and returns what came back once it was answered.
  std::string Command(std::string_view line, int waitMs = 0) {
    // Advance is called even when waitMs is 0, so results due at once are produced.
    Type(line);
    Wait(waitMs);
    return Read();
  }

  std::unique_ptr<SimModem> Modem;
  int64_t Now = 1000;
  std::string PeerGot, PeerSends;
  bool PeerHangs = false;
  // Starts at 99, so that a Connected call with speed 0 can be told apart from no call at all.
  unsigned PeerSpeed = 99;
};

TEST_F(SimModemTest, DefaultInitStringEchoesAndAnswersOk) {
  // Echo is on by default, and it repeats every byte, "+++   " included, even though the reader
  // drops what comes before "AT".
  EXPECT_EQ(Command("+++   ATE1 S7=60 S11=55 V1 X1 S0=0\r"),
            "+++   ATE1 S7=60 S11=55 V1 X1 S0=0\r\r\nOK\r\n");
  EXPECT_EQ(Modem->Register(7), 60);
  EXPECT_EQ(Modem->Register(11), 55);
  EXPECT_FALSE(Modem->Carrier());
}

TEST_F(SimModemTest, ResultCodesFollowEVQ) {
  const struct {
    std::string_view Line;
    std::string Expected;
  } cases[] = {
      {"ATE0\r", "ATE0\r\r\nOK\r\n"}, // echo stops after this line
      {"AT\r", "\r\nOK\r\n"},
      {"ATV0\r", "0\r"},
      {"ATBOGUS\r", "4\r"},
      {"ATV1 S7?\r", "\r\n060\r\n\r\nOK\r\n"},
      {"ATS3=13 S2?\r", "\r\n043\r\n\r\nOK\r\n"},
      {"ATQ1\r", ""},
      {"ATE9\r", ""},
      {"ATQ0E1\r", "\r\nOK\r\n"},
      {"ATX5\r", "ATX5\r\r\nERROR\r\n"},
      {"A/", "A/\r\nERROR\r\n"},
      {"ATZ\r", "ATZ\r\r\nOK\r\n"},
      {"ATS7?\r", "ATS7?\r\r\n050\r\n\r\nOK\r\n"}, // Z put back the defaults
  };
  // S7 is set to 60 first, so that Z's reset to 50 shows.
  Command("ATS7=60\r");
  for (const auto& c : cases)
    EXPECT_EQ(Command(c.Line), c.Expected) << c.Line;
}

TEST_F(SimModemTest, NumbersDecideTheOutcome) {
  const struct {
    const char* Init;
    const char* Dial;
    std::string Result;
    bool Carrier;
  } cases[] = {
      {"ATX4\r", "ATDT1-800-555-0100\r", "\r\nCONNECT 1200\r\n", true},
      {"ATX4\r", "ATDT9,18005550100,51\r", "\r\nCONNECT 1200\r\n", true},
      {"ATX4\r", "ATDP555-0124\r", "\r\nCONNECT 2400\r\n", true},
      {"ATX4\r", "ATD555-0148\r", "\r\nCONNECT 4800\r\n", true},
      {"ATX4\r", "ATD555-0196\r", "\r\nCONNECT 9600\r\n", true},
      {"ATX4\r", "ATD555-0199\r", "\r\nCONNECT\r\n", true},
      {"ATX4\r", "ATD555-0133\r", "\r\nCONNECT 33600/ARQ\r\n", true},
      {"ATX4\r", "ATD555-0120\r", "\r\nCONNECT 12000\r\n", true},
      {"ATX0\r", "ATD555-0196\r", "\r\nCONNECT\r\n", true},
      {"ATX4V0\r", "ATD555-0124\r", "10\r", true},
      {"ATX4\r", "ATDT555-0101\r", "\r\nBUSY\r\n", false},
      {"ATX1\r", "ATDT555-0101\r", "\r\nNO CARRIER\r\n", false},
      {"ATX4\r", "ATDT555-0102\r", "\r\nNO ANSWER\r\n", false},
      {"ATX4\r", "ATDT555-0103\r", "\r\nNO CARRIER\r\n", false},
      {"ATX4\r", "ATDT555-1234\r", "\r\nNO CARRIER\r\n", false},
      {"ATX4 S7=1\r", "ATDT1-800-555-0100\r", "\r\nNO CARRIER\r\n", false}, // S7 too short
      {"ATX4\r", "ATDT555-0100;\r", "\r\nOK\r\n", false},
  };
  // Each case gets a fresh modem with echo off, so got holds only the result. The last four digits
  // choose the outcome. X1 reports NO CARRIER where X4 reports BUSY, X0 gives a bare CONNECT, and
  // V0 gives "10" for 2400. A trailing ';' returns OK with no carrier.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Init) + c.Dial);
    Make({});
    Command("ATE0\r");
    Command(c.Init);
    std::string got = Command(c.Dial);
    EXPECT_FALSE(Modem->Carrier()) << "answered before the number was dialled";
    // Only when nothing came at once are 60 simulated seconds allowed for the call to be answered.
    if (got.empty()) got = Command("", 60000);
    EXPECT_EQ(got, c.Result);
    EXPECT_EQ(Modem->Carrier(), c.Carrier);
  }
}

TEST_F(SimModemTest, ServiceSpeedIsChosenAndTheCallHandedToThePeer) {
  // A ConnectSpeed of 0 gives a bare CONNECT and tells the peer 0. Any other value is reported and
  // passed on as it is.
  for (unsigned speed : {0u, 2400u, 9600u}) {
    SimModemOptions o;
    o.ConnectSpeed = speed;
    Make(o);
    Command("ATE0\r");
    std::string got = Command("ATDT1-800-555-0100\r", 60000);
    EXPECT_EQ(got, speed ? "\r\nCONNECT " + std::to_string(speed) + "\r\n" : "\r\nCONNECT\r\n");
    EXPECT_EQ(PeerSpeed, speed);
  }
  PeerSends = "WELCOME";
  // The modem is still online from the last call. "ENQ" here is three letters, and the XOFF and
  // XON bytes are filtered out before the service sees the rest.
  Type("ENQ\x13 data\x11!");
  EXPECT_EQ(PeerGot, "ENQ data!") << "XON and XOFF are the modem's, not the service's";
  EXPECT_EQ(Read(), "WELCOME");
}

TEST_F(SimModemTest, XoffHoldsOutputUntilXon) {
  Command("ATE0X4\r");
  Command("ATD5550100\r", 60000);
  // XOFF also holds what the peer sends online, until XON frees it. Below, the same holds for the
  // echo and OK in command mode.
  Type("\x13");
  PeerSends = "WEATHER";
  EXPECT_EQ(Read(), "");
  Type("\x11");
  EXPECT_EQ(Read(), "WEATHER");
  // In command mode too.
  Make({});
  Type("\x13");
  Type("AT\r");
  EXPECT_EQ(Read(), "");
  Type("\x11");
  EXPECT_EQ(Read(), "AT\r\r\nOK\r\n");
}

// The escape works only with at least a second of quiet before the "+++", characters 50 ms apart,
// and a second of quiet after. Each of the six "+++" sent here reaches the peer, the two that
// succeed included. ATO and ATH0, typed in command mode, do not reach it.
TEST_F(SimModemTest, EscapeNeedsTheGuardTimeOnBothSides) {
  Command("ATE0\r");
  Command("ATD5550100\r", 60000);
  ASSERT_TRUE(Modem->Online());
  // Too soon after data: passed on to the service.
  Type("x+++", 5);
  Wait(2000);
  EXPECT_TRUE(Modem->Online());
  // Guard, +++, but data right after: still online.
  Wait(1100);
  Type("+++x", 50);
  Wait(2000);
  EXPECT_TRUE(Modem->Online());
  // Less than a second of quiet before: still online.
  Type("y");
  Wait(900);
  Type("+++", 50);
  Wait(1100);
  EXPECT_TRUE(Modem->Online());
  EXPECT_EQ(Read(), "");
  // The hang-up string: pauses, +++, pauses, ATH0.
  Wait(1500);
  Type("+++", 50);
  Wait(900);
  EXPECT_TRUE(Modem->Online()) << "the guard time after is one second";
  Wait(200);
  EXPECT_FALSE(Modem->Online());
  EXPECT_TRUE(Modem->Carrier()) << "the call stands in command mode";
  EXPECT_EQ(Read(), "\r\nOK\r\n");
  // ATO returns online and reports the speed of the call that still stands.
  EXPECT_EQ(Command("ATO\r"), "\r\nCONNECT 1200\r\n");
  EXPECT_TRUE(Modem->Online());
  Wait(1100);
  Type("+++", 50);
  Wait(1100);
  EXPECT_EQ(Read(), "\r\nOK\r\n");
  EXPECT_EQ(Command("ATH0\r"), "\r\nOK\r\n");
  EXPECT_FALSE(Modem->Carrier());
  // Real modems pass the escape characters on as well.
  EXPECT_EQ(PeerGot, "x++++++xy+++++++++");
}

TEST_F(SimModemTest, ServiceHangingUpDropsCarrier) {
  Command("ATE0\r");
  Command("ATD5550100\r", 60000);
  PeerHangs = true;
  // Once the peer reports a hang-up, the next Advance drops carrier, reports NO CARRIER and leaves
  // the modem taking commands.
  Wait(1);
  EXPECT_FALSE(Modem->Carrier());
  EXPECT_EQ(Read(), "\r\nNO CARRIER\r\n");
  EXPECT_EQ(Command("AT\r"), "\r\nOK\r\n");
}

TEST_F(SimModemTest, AnyCharacterWhileDiallingEndsTheAttempt) {
  Command("ATE0\r");
  Command("ATD5550100\r");
  // Any byte during dialling ends the attempt. Even 60 seconds later no carrier comes.
  Type("x");
  EXPECT_EQ(Read(), "\r\nNO CARRIER\r\n");
  Wait(60000);
  EXPECT_FALSE(Modem->Carrier());
}

TEST_F(SimModemTest, ModemThatAnswersOnlyTheThirdInitialisation) {
  SimModemOptions o;
  // With DeafLines 2, the first two lines get nothing, not even an echo, and only the third is
  // echoed and answered.
  o.DeafLines = 2;
  Make(o);
  const std::string init = "+++ATE1 V1 X1\r";
  EXPECT_EQ(Command(init), "");
  EXPECT_EQ(Command(init), "");
  EXPECT_EQ(Command(init), init + "\r\nOK\r\n");
}

TEST_F(SimModemTest, DiallingTakesTheTimeOfTheDigitsAndPauses) {
  Command("ATE0 S8=2\r");
  // S8=2 makes the comma a 2000 ms pause, and 8 tones of 190 ms make 1520. With the 1000 ms answer
  // the total is 4520 ms: there is no carrier at 4510 and carrier at 4520.
  Command("ATDT9,5550100\r"); // 8 tones of 2 x 95 ms, one comma, the answer
  Wait(2000 + 8 * 190 + 1000 - 10);
  EXPECT_FALSE(Modem->Carrier());
  Wait(10);
  EXPECT_TRUE(Modem->Carrier());
}

TEST_F(SimModemTest, BadCommandsGetErrorAndTheModemGoesOn) {
  Command("ATE0\r");
  // Each of these lines gets ERROR, the over-long 400-character line included, and the modem keeps
  // working after them.
  const std::vector<std::string> lines = {"ATBOGUS\r",
                                          "ATS999=1\r",
                                          "ATS7=300\r",
                                          "ATE2\r",
                                          "AT&Z\r",
                                          "ATS7\r",
                                          "AT" + std::string(400, 'E') + "\r"};
  for (const std::string& line : lines)
    EXPECT_EQ(Command(line), "\r\nERROR\r\n") << line;
  Command("ATD5550100\r", 60000);
  Wait(1100);
  Type("+++", 50);
  Wait(1100);
  EXPECT_EQ(Read(), "\r\nOK\r\n");
  // Dialling again while the call still stands in command mode is refused, and ATH ends the call.
  EXPECT_EQ(Command("ATD5550100\r"), "\r\nERROR\r\n") << "a call is up already";
  EXPECT_EQ(Command("ATH\r"), "\r\nOK\r\n");
  // Bytes that never make "AT" get no answer, whatever they are (XON and
  // XOFF aside, which hold and free the answers).
  std::string junk;
  // 37 is odd, so (i * 37 + 11) % 256 passes through every byte value. Removing 'A', 'a', XON and
  // XOFF leaves no way to start "AT", so 4000 bytes at 1 ms gaps must get no answer.
  for (int i = 0; i < 4000; ++i) {
    char c = static_cast<char>((i * 37 + 11) % 256);
    if (c != 'A' && c != 'a' && c != 0x11 && c != 0x13) junk.push_back(c);
  }
  Type(junk, 1);
  EXPECT_EQ(Read(), "");
  EXPECT_EQ(Command("AT\r"), "\r\nOK\r\n");
}

} // namespace
