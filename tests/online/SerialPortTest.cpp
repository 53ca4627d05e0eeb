/*
 * Tests the serial layer against fake lines: the port tables of base addresses and IRQs built at
 * start and from MODEM.IRQ and VELTRANO.MOD, opening and closing ports, paced sending, the RX and
 * TX tickers, the echo into the text window, XON/XOFF flow control and the map sessions started by
 * received bytes. Each test starts from OnlineTest's fresh PC and reruns InitSerialLayer.
 * RunMapSessionCall is cleared before and after each test so a fake session hook never reaches the
 * next one. A FakeLine records the settings applied and the bytes sent, and is fed the bytes to
 * receive.
 */
#include <filesystem>
#include <string>

#include "OnlineFixture.h"
#include "online/SerialPort.h"
#include "platform/Console.h"
#include "platform/FakeLine.h"
#include "platform/Keyboard.h"
#include "platform/SerialKit.h"
#include "toolkit/TextUtil.h"

namespace {

class SerialPortTest : public OnlineTest {
protected:
  void SetUp() override {
    OnlineTest::SetUp();
    InitSerialLayer();
    // Cleared here too, so a hook left set by OnlineTest's own setup never runs.
    RunMapSessionCall = nullptr;
  }
  void TearDown() override {
    RunMapSessionCall = nullptr;
    ResetKit();
    OnlineTest::TearDown();
  }
  FakeLine& Open(uint16_t port = 1, char parity = 'N') {
    // The line is attached before OpenPort so the kit has a line to install on; EXPECT rather than
    // ASSERT lets the test go on after a failed open.
    FakeLine& line = AttachFakeLine(port);
    EXPECT_EQ(OpenPort(port, 2400, parity, 8, 1), KitStatus::Done);
    return line;
  }
  void WriteSystemFile(const std::string& name, const std::string& text) {
    // InitSerialLayer reads MODEM.IRQ from KRL\SYSTEM; binary mode keeps the CR LF endings as
    // written.
    std::filesystem::create_directories(Dir / "KRL" / "SYSTEM");
    std::ofstream(Dir / "KRL" / "SYSTEM" / name, std::ios::binary) << text;
  }
  static int Count(const std::string& s, char c) {
    return static_cast<int>(std::count(s.begin(), s.end(), c));
  }
};

TEST_F(SerialPortTest, PortTablesAtStartOnAnOrdinaryMachine) {
  // Index 0 is unused; COM1 and COM2 start with no entry, while COM3 and COM4 start at 3E8h on IRQ
  // 4 and 2E8h on IRQ 3.
  const uint16_t base[5] = {0, 0, 0, 0x3E8, 0x2E8};
  const uint16_t irq[5] = {0, 0, 0, 4, 3};
  for (int port = 1; port <= 4; ++port) {
    EXPECT_EQ(PortBase[port], base[port]) << port;
    EXPECT_EQ(PortIrq[port], irq[port]) << port;
  }
}

TEST_F(SerialPortTest, PortTablesAtStartOnAPs2LeaveEveryPortToTheKit) {
  // SetUp already ran InitSerialLayer before the machine kind changed, so it runs again below.
  HostSettings().Raw["VELTRAN_MACHINE"] = "ps2";
  ASSERT_TRUE(IsPs2Machine());
  InitSerialLayer();
  for (int port = 1; port <= 4; ++port) {
    EXPECT_EQ(PortBase[port], 0) << port;
    EXPECT_EQ(PortIrq[port], 0) << port;
  }
  // The kit finds the PS/2 address and its line by itself.
  AttachFakeLine(3);
  EXPECT_EQ(OpenPort(3, 2400, 'N', 8, 1), KitStatus::Done);
  EXPECT_EQ(KitWriteByte(3, 'x'), KitStatus::Done);
}

TEST_F(SerialPortTest, VeltranoModWinsOverModemIrq) {
  // MODEM.IRQ is read at init, VELTRANO.MOD only by LoadPortTable; COM2's line from MODEM.IRQ
  // survives the later load, and lower-case hex is accepted.
  WriteSystemFile("MODEM.IRQ", "4 02E8 3\r\n2 02f8 3\r\n");
  WriteBytes("VELTRANO.MOD", "4 03E8 5\r\n");
  InitSerialLayer();
  EXPECT_EQ(PortBase[4], 0x2E8);
  EXPECT_EQ(PortIrq[4], 3);
  LoadPortTable("VELTRANO.MOD");
  EXPECT_EQ(PortBase[4], 0x3E8);
  EXPECT_EQ(PortIrq[4], 5);
  EXPECT_EQ(PortBase[2], 0x2F8);
  EXPECT_EQ(PortIrq[2], 3);
}

TEST_F(SerialPortTest, PortTableLines) {
  // Lines are read by column: the port digit first, four hex digits after one separator, the IRQ
  // digit after another. Missing columns read as 0, so "1" alone zeroes COM1; a port outside 1 to
  // 4 or a leading blank rejects the line.
  struct Case {
    const char* Line;
    bool Applied;
    int Port;
    uint16_t Base, Irq;
  } cases[] = {
      {"1 03F8 4", true, 1, 0x3F8, 4},
      {"2-beef-7 and more", true, 2, 0xBEEF, 7},
      {"3 3e8 4", true, 3, 0x3E80, 0}, // three digits: the blank counts as 0, no column 8
      {"4 02E8 x", true, 4, 0x2E8, 0},
      {"1", true, 1, 0, 0},
      {"5 03E8 4", false, 0, 0, 0},
      {"0 03E8 4", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {" 1 03E8 4", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Reinitialised per case so one case's change never shows up in the next case's before-values.
    InitSerialLayer();
    uint16_t before[5], beforeIrq[5];
    std::copy(PortBase, PortBase + 5, before);
    std::copy(PortIrq, PortIrq + 5, beforeIrq);
    EXPECT_EQ(ApplyPortTableLine(c.Line), c.Applied) << c.Line;
    // All five entries are checked, so a rejected line must change nothing and an applied one only
    // its own port.
    for (int port = 0; port <= 4; ++port) {
      EXPECT_EQ(PortBase[port], port == c.Port ? c.Base : before[port]) << c.Line;
      EXPECT_EQ(PortIrq[port], port == c.Port ? c.Irq : beforeIrq[port]) << c.Line;
    }
  }
}

TEST_F(SerialPortTest, ThePortTableReachesTheKit) {
  // COM3 with no address of its own on an ordinary machine: the kit knows no
  // line for the BIOS's 3E8h, the install fails, and so does every write.
  WriteBytes("VELTRANO.MOD", "3 0000 0\r\n");
  LoadPortTable("VELTRANO.MOD");
  AttachFakeLine(3);
  EXPECT_EQ(OpenPort(3, 2400, 'N', 8, 1), KitStatus::PortNotOpen);
  EXPECT_EQ(SendChar(3, 'A', false), KitStatus::PortNotOpen);
}

TEST_F(SerialPortTest, OpenPortHandsTheLineSettingsOver) {
  FakeLine& line = AttachFakeLine(2);
  ASSERT_EQ(OpenPort(2, 9600, 'E', 7, 2), KitStatus::Done);
  // Applied.back() is the last settings the kit handed to the line.
  EXPECT_EQ(line.Applied.back(), (LineSettings{9600, 'E', 7, 2}));
  ClosePort(2);
  EXPECT_EQ(LastStatus, KitStatus::Done);
  // Closing twice reports PortNotOpen through LastStatus; 2401 is not a speed the kit accepts.
  ClosePort(2);
  EXPECT_EQ(LastStatus, KitStatus::PortNotOpen);
  EXPECT_EQ(OpenPort(2, 2401, 'N', 8, 1), KitStatus::BadSpeed);
  ClosePort(2);
  // Port 5 lies beyond the four-port tables.
  EXPECT_EQ(OpenPort(5, 2400, 'N', 8, 1), KitStatus::NoSuchPort);
}

TEST_F(SerialPortTest, ParityLetterSKeepsTheCodeOfThePreviousOpen) {
  FakeLine& line = Open(1, 'O');
  ClosePort(1);
  // S takes the parity of the last open, O here, while M is applied as given.
  ASSERT_EQ(OpenPort(1, 2400, 'S', 8, 1), KitStatus::Done);
  EXPECT_EQ(line.Applied.back().Parity, 'O');
  ClosePort(1);
  ASSERT_EQ(OpenPort(1, 2400, 'M', 8, 1), KitStatus::Done);
  EXPECT_EQ(line.Applied.back().Parity, 'M');
}

TEST_F(SerialPortTest, SendCharPacesAndAddsTheLineFeedUnseen) {
  FakeLine& line = Open();
  const int64_t start = MonotonicMs();
  EXPECT_EQ(SendChar(1, 'A', true), KitStatus::Done);
  // Each character costs 50 ms of the emulated clock.
  EXPECT_EQ(MonotonicMs() - start, 50);
  EXPECT_EQ(SendChar(1, '\r', true), KitStatus::Done);
  EXPECT_EQ(SendChar(1, '\r', false), KitStatus::Done);
  // The true flag adds a line feed after a carriage return on the line only; the ticker shows
  // "A\r\r".
  EXPECT_EQ(line.Sent, "A\r\n\r");
  EXPECT_EQ(TxTicker.Text, "A\r\r");
}

TEST_F(SerialPortTest, TheLineFeedIsRetriedWhileTheQueueIsFull) {
  FakeLine& line = Open();
  // With Room 0 the line drains nothing, so the block of KitQueueBytes - 1 bytes leaves one free
  // place.
  line.Room = 0;
  std::string fill(KitQueueBytes - 1, 'x');
  ASSERT_EQ(KitWriteBlock(1, reinterpret_cast<const uint8_t*>(fill.data()), 0, KitQueueBytes - 2),
            KitStatus::Done);
  // The carriage return takes the last place; the line feed finds none.
  EXPECT_EQ(SendChar(1, '\r', true), KitStatus::OutputFull);
  line.Room = SIZE_MAX;
  EXPECT_EQ(SendChar(1, '\r', true), KitStatus::Done);
  // The first carriage return stayed queued without its line feed; the second call sends both, so
  // the line ends CR CR LF.
  EXPECT_EQ(line.Sent.substr(line.Sent.size() - 3), "\r\r\n");
}

TEST_F(SerialPortTest, MaskedSendStringShowsStarsAndSendsTheText) {
  FakeLine& line = Open();
  SendString(1, "secret\r", true, true);
  EXPECT_EQ(line.Sent, "secret\r\n");
  // Masked text shows one star per character, the carriage return included, while the line gets
  // the real text and the added line feed.
  EXPECT_EQ(TxTicker.Text, "*******");
  // The TX ticker occupies row 25, columns 31 to 55, padded with blanks to its 25 places.
  EXPECT_EQ(ScreenText(25, 31, 55), PadRight("*******", 25, ' '));
  SendString(1, "ab", false, false);
  EXPECT_EQ(TxTicker.Text, "*******ab");
}

TEST_F(SerialPortTest, RxTickerKeepsTheLast25CharactersInRedOnWhite) {
  FakeLine& line = Open();
  line.Feed("ABCDEFGHIJKLMNOPQRSTUVWXY");
  uint8_t ch = 0;
  while (ReceiveChar(1, ch) == KitStatus::Done) {
  }
  EXPECT_EQ(RxTicker.Text, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  // A burst's last character draws the ticker it may have skipped.
  EXPECT_EQ(ScreenText(24, 31, 55), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  line.Feed("Z");
  EXPECT_EQ(ReceiveChar(1, ch), KitStatus::Done);
  EXPECT_EQ(ch, 'Z');
  // The 26th character pushes out the first, so the ticker keeps exactly 25.
  EXPECT_EQ(RxTicker.Text, "BCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(ScreenText(24, 31, 55), "BCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(ScreenChar(30, 24), ' '); // nothing left of the ticker
  // High nibble is the background white's low three bits, low nibble the red foreground.
  EXPECT_EQ(ScreenAttr(31, 24), (Palette[White] & 7) << 4 | Palette[Red]);
  EXPECT_EQ(ScreenAttr(55, 24), (Palette[White] & 7) << 4 | Palette[Red]);
}

TEST_F(SerialPortTest, NothingReceivedLeavesChZeroAndTheTickerAlone) {
  Open();
  uint8_t ch = 'q';
  EXPECT_EQ(ReceiveChar(1, ch), KitStatus::NothingWaiting);
  // ch is zeroed even when nothing is read.
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(RxTicker.Text, "");
}

TEST_F(SerialPortTest, EchoShowsPrintableCharactersOnlyInTheTextWindow) {
  FakeLine& line = Open();
  // The window starts on screen row 2, so cursor row 3 lands on screen row 4, column 5.
  Window(1, 2, 80, 23);
  TermCursorX = 5;
  TermCursorY = 3;
  line.Feed("a\tb\a~{\r\nc");
  uint8_t ch = 0;
  while (ReceiveChar(1, ch) == KitStatus::Done) {
  }
  EXPECT_EQ(RxTicker.Text, "a\tb\a~{\r\nc");
  // The carriage return moves to column 1 and the line feed down a row, so "c" is on row 5 and the
  // cursor ends at window position 2, 4.
  EXPECT_EQ(ScreenText(4, 5, 8), "ab  "); // tab, bell, ~ and { not shown
  EXPECT_EQ(ScreenText(5, 1, 2), "c ");
  EXPECT_EQ(TermCursorX, 2);
  EXPECT_EQ(TermCursorY, 4);
  // With echo off, received characters still reach the ticker but no longer the window.
  EchoReceived = false;
  line.Feed("z");
  ReceiveChar(1, ch);
  EXPECT_EQ(ScreenText(5, 1, 2), "c ");
}

// The input counts seen by successive ReceiveChar calls, and what each sent.
TEST_F(SerialPortTest, FlowControlThresholds) {
  // XOFF (13h) goes out when more than 1000 bytes are waiting and XON (11h) once fewer than
  // XonBelow remain; above 2000 XOFF goes out again even if already sent. The count is the one
  // seen when ReceiveChar is called.
  FakeLine& line = Open();
  line.Feed(std::string(1001, 'w'));
  uint8_t ch = 0;
  ReceiveChar(1, ch); // 1001 waiting
  EXPECT_EQ(line.Sent, "\x13");
  EXPECT_TRUE(XoffSent);
  // Nothing more while the count stays between 500 and 2000.
  while (KitInputCount(1) >= XonBelow)
    ReceiveChar(1, ch);
  EXPECT_EQ(line.Sent, "\x13");
  EXPECT_EQ(KitInputCount(1), 499);
  ReceiveChar(1, ch); // 499 waiting
  EXPECT_EQ(line.Sent, "\x13\x11");
  EXPECT_FALSE(XoffSent);
  // The flow-control bytes are not on the TX ticker.
  EXPECT_EQ(TxTicker.Text, "");

  // 498 left after the last read, plus 600, gives 1098.
  line.Feed(std::string(600, 'w')); // 1098 waiting
  ReceiveChar(1, ch);
  EXPECT_EQ(line.Sent, "\x13\x11\x13");
  // 1097 plus 904 gives 2001.
  line.Feed(std::string(904, 'w')); // 2001 waiting, XOFF already sent
  ReceiveChar(1, ch);
  EXPECT_EQ(line.Sent, "\x13\x11\x13\x13");
  ReceiveChar(1, ch); // 2000: no more
  EXPECT_EQ(line.Sent, "\x13\x11\x13\x13");
}

TEST_F(SerialPortTest, ExactlyAThousandWaitingSendsNoXoff) {
  FakeLine& line = Open();
  // The limit is strict: 1000 waiting is not above it.
  line.Feed(std::string(1000, 'w'));
  uint8_t ch = 0;
  ReceiveChar(1, ch);
  EXPECT_EQ(line.Sent, "");
}

uint16_t SessionStatus = 0;
bool SessionSaves = false;
int Sessions = 0;
MapKind SessionKind = MapKind::Raster;
// Counts calls, records the map kind, reports SessionSaves as the saved flag and returns
// SessionStatus, which ReceiveChar passes back.
uint16_t FakeMapSession(uint16_t, MapKind kind, bool& saved) {
  ++Sessions;
  SessionKind = kind;
  saved = SessionSaves;
  return SessionStatus;
}

TEST_F(SerialPortTest, MapStartsGoToTheMapSessionOnlyInMapMode) {
  FakeLine& line = Open();
  RunMapSessionCall = FakeMapSession;
  Sessions = 0;
  uint8_t ch = 0;
  // Outside map mode 11h and 1Dh are ordinary characters.
  line.Feed("\x11\x1D");
  ReceiveChar(1, ch);
  ReceiveChar(1, ch);
  EXPECT_EQ(Sessions, 0);
  EXPECT_FALSE(MapReady);

  MapMode = true;
  SessionSaves = true;
  SessionStatus = KitStatus::NothingWaiting;
  // In map mode 1Dh starts a vector session and 11h a raster one; MapReady follows each session's
  // saved flag.
  line.Feed("\x1D");
  EXPECT_EQ(ReceiveChar(1, ch), KitStatus::NothingWaiting);
  EXPECT_EQ(Sessions, 1);
  EXPECT_EQ(SessionKind, MapKind::Vector);
  EXPECT_TRUE(MapReady);
  EXPECT_EQ(RxTicker.Text.back(), '\x1D'); // reported like any character

  SessionSaves = false;
  line.Feed("\x11");
  ReceiveChar(1, ch);
  EXPECT_EQ(SessionKind, MapKind::Raster);
  EXPECT_FALSE(MapReady);
  // An ordinary character starts no session.
  line.Feed("x");
  ReceiveChar(1, ch);
  EXPECT_EQ(Sessions, 2);
}

TEST_F(SerialPortTest, CarrierDetectFollowsTheLine) {
  FakeLine& line = Open(2);
  line.Carrier = true;
  EXPECT_TRUE(CarrierDetect(2));
  line.Carrier = false;
  EXPECT_FALSE(CarrierDetect(2));
  // COM3 has no open line, so no carrier is reported.
  EXPECT_FALSE(CarrierDetect(3));
}

} // namespace
