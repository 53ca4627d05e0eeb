/*
 * Exercises the serial kit's port API against fake and socket-backed lines. It covers installing
 * and removing ports, validating line parameters, moving bytes between the kit's queues and the
 * line, and the KitStatus codes each call returns. Every test starts from a reset PC and default
 * host settings and ends with ResetKit. A line is supplied by AttachFakeLine, KitAttachLine or a
 * custom opener before KitInstall, and KitService or the idle wait moves queued bytes. Later tests
 * check BIOS port tables per machine type, carrier reporting, a line that vanishes, and the modem
 * answering on a port with no line attached.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/FakeLine.h"
#include "platform/HostSettings.h"
#include "platform/Idle.h"
#include "platform/SerialKit.h"
#include "tests/support/Pc.h"

namespace {

class SerialKitTest : public ::testing::Test {
protected:
  // Resetting the PC and host settings keeps the machine type and lines of an earlier test from
  // reaching this one.
  void SetUp() override {
    ResetPc();
    ResetHostSettings();
  }
  void TearDown() override { ResetKit(); }

  // Defaults are 2400 bits per second, no parity, 8 data bits and 1 stop bit.
  static PortParams Params(uint16_t speed = 2400, uint16_t parity = ParityCode::None,
                           uint16_t data = 8, uint16_t stop = 1) {
    PortParams p;
    p.Speed = speed;
    p.Parity = parity;
    p.DataBits = data;
    p.StopBits = stop;
    return p;
  }
  // Both queues get KitQueueBytes and the last two arguments are 0; the tests that need an IRQ and
  // address call KitInstall themselves.
  static uint16_t Install(uint16_t port) {
    return KitInstall(port, KitQueueBytes, KitQueueBytes, 0, 0);
  }
};

// Ports 0 and 5 are out of range. A zero input queue size is refused, a 40000-byte output queue
// cannot be allocated, and IRQ 9 is refused. Address 0x3E8 without an IRQ has none to use. A valid
// install succeeds once, and the second one reports AlreadyOpen.
TEST_F(SerialKitTest, InstallStatuses) {
  AttachFakeLine(1);
  EXPECT_EQ(Install(0), KitStatus::NoSuchPort);
  EXPECT_EQ(Install(5), KitStatus::NoSuchPort);
  EXPECT_EQ(KitInstall(1, 0, KitQueueBytes, 0, 0), KitStatus::BadQueueSize);
  EXPECT_EQ(KitInstall(1, KitQueueBytes, 40000, 0, 0), KitStatus::NoQueueMemory);
  EXPECT_EQ(KitInstall(1, KitQueueBytes, KitQueueBytes, 9, 0), KitStatus::BadIrq);
  EXPECT_EQ(KitInstall(1, KitQueueBytes, KitQueueBytes, 0, 0x3E8), KitStatus::NoIrqForAddress);
  EXPECT_EQ(Install(1), KitStatus::Done);
  EXPECT_EQ(Install(1), KitStatus::AlreadyOpen);
}

TEST_F(SerialKitTest, SetParametersStatuses) {
  FakeLine& line = AttachFakeLine(2);
  // Parameters for a port that is not yet installed are refused before any validation.
  EXPECT_EQ(KitSetParams(2, Params()), KitStatus::PortNotOpen);
  ASSERT_EQ(Install(2), KitStatus::Done);
  struct Case {
    PortParams P;
    uint16_t Status;
  } cases[] = {
      {Params(2400), KitStatus::Done},
      {Params(19200, ParityCode::Mark, 7, 2), KitStatus::Done},
      {Params(2401), KitStatus::BadSpeed},
      {Params(38400), KitStatus::BadSpeed},
      {Params(2400, 5), KitStatus::BadParity},
      {Params(2400, 0, 4), KitStatus::BadDataBits},
      {Params(2400, 0, 9), KitStatus::BadDataBits},
      {Params(2400, 0, 8, 0), KitStatus::BadStopBits},
      {Params(2400, 0, 8, 3), KitStatus::BadStopBits},
  };
  // Only the two Done cases reach the line, which is why Applied later holds exactly two entries.
  for (const Case& c : cases)
    EXPECT_EQ(KitSetParams(2, c.P), c.Status) << c.P.Speed << " " << c.P.Parity;
  PortParams flow = Params();
  // Options[0] set to 3 is refused as a flow option and a nonzero Options[4] as another option;
  // neither reaches the line.
  flow.Options[0] = 3;
  EXPECT_EQ(KitSetParams(2, flow), KitStatus::BadFlowOption);
  PortParams other = Params();
  other.Options[4] = 1;
  EXPECT_EQ(KitSetParams(2, other), KitStatus::BadOptions);
  ASSERT_EQ(line.Applied.size(), 2u);
  // Parity reaches the line as a letter, here 'M' for the mark case.
  EXPECT_EQ(line.Applied[1], (LineSettings{19200, 'M', 7, 2}));
  // RefuseSettings makes the fake line's Apply fail, which the kit reports as Refused.
  line.RefuseSettings = true;
  EXPECT_EQ(KitSetParams(2, Params()), KitStatus::Refused);
}

TEST_F(SerialKitTest, ParityCodesReachTheLineAsLetters) {
  FakeLine& line = AttachFakeLine(1);
  ASSERT_EQ(Install(1), KitStatus::Done);
  // Indexed by parity code: code 0 must arrive as 'N', code 4 as 'M'.
  const char letters[] = {'N', 'O', 'E', 'S', 'M'};
  for (uint16_t code = 0; code <= 4; ++code) {
    ASSERT_EQ(KitSetParams(1, Params(1200, code)), KitStatus::Done);
    EXPECT_EQ(line.Applied.back().Parity, letters[code]);
  }
}

// Room 0 means the fake line takes nothing, so every byte stays queued.
TEST_F(SerialKitTest, OutputQueueHoldsWhatTheLineCannotTakeYet) {
  FakeLine& line = AttachFakeLine(1);
  line.Room = 0; // a stalled peer
  ASSERT_EQ(Install(1), KitStatus::Done);
  std::string block(KitQueueBytes, 'x');
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
  // Block ranges are inclusive, so 0 to KitQueueBytes - 2 is KitQueueBytes - 1 bytes. The range 0
  // to 1 is two bytes against one free slot, so it fails whole. One byte then fills the queue to
  // exactly KitQueueBytes, and the next is refused.
  EXPECT_EQ(KitWriteBlock(1, bytes, 0, KitQueueBytes - 2), KitStatus::Done);
  EXPECT_EQ(KitOutputCount(1), KitQueueBytes - 1);
  EXPECT_EQ(KitWriteBlock(1, bytes, 0, 1), KitStatus::OutputFull); // all or nothing
  EXPECT_EQ(KitWriteByte(1, 'y'), KitStatus::Done);
  EXPECT_EQ(KitWriteByte(1, 'z'), KitStatus::OutputFull);
  EXPECT_EQ(line.Sent, "");
  // With room for 100 bytes, one KitService call moves exactly 100 out, leaving KitQueueBytes -
  // 100.
  line.Room = 100;
  KitService();
  EXPECT_EQ(line.Sent.size(), 100u);
  EXPECT_EQ(KitOutputCount(1), KitQueueBytes - 100);
}

TEST_F(SerialKitTest, BlockRangesAndReads) {
  FakeLine& line = AttachFakeLine(3);
  ASSERT_EQ(KitInstall(3, KitQueueBytes, KitQueueBytes, 4, 0x3E8), KitStatus::Done);
  uint8_t buf[8] = {};
  uint16_t count = 99;
  // An empty input queue gives NothingWaiting and still overwrites count with 0.
  EXPECT_EQ(KitReadBlock(3, buf, 0, 7, count), KitStatus::NothingWaiting);
  EXPECT_EQ(count, 0);
  // A range whose first index is past its last is refused in both directions.
  EXPECT_EQ(KitReadBlock(3, buf, 4, 3, count), KitStatus::BadRange);
  EXPECT_EQ(KitWriteBlock(3, buf, 2, 1), KitStatus::BadRange);
  const uint8_t abc[] = {'a', 'b', 'c', 'd'};
  // Indices 1 to 2 are sent, and the fake line with room receives 'bc' at once.
  EXPECT_EQ(KitWriteBlock(3, abc, 1, 2), KitStatus::Done);
  EXPECT_EQ(line.Sent, "bc");
  line.Feed("hello");
  EXPECT_EQ(KitInputCount(3), 5);
  // Indices 2 to 4 ask for three bytes written from buf[2], so count is 3. The next single read
  // gets the fourth byte, 'l', leaving one.
  EXPECT_EQ(KitReadBlock(3, buf, 2, 4, count), KitStatus::Done);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf + 2), 3), "hel");
  uint8_t ch = 0;
  EXPECT_EQ(KitReadByte(3, ch), KitStatus::Done);
  EXPECT_EQ(ch, 'l');
  EXPECT_EQ(KitInputCount(3), 1);
}

// Feeding 5000 bytes fills the input queue to KitQueueBytes, and the rest waits in the line's
// Incoming. Reading 1000 bytes (indices 0 to 999) makes room, and all the waiting bytes are pulled
// in: 4000 are queued and Incoming is empty.
TEST_F(SerialKitTest, InputQueueStopsAtItsSizeAndTheRestWaitsOnTheLine) {
  FakeLine& line = AttachFakeLine(1);
  ASSERT_EQ(Install(1), KitStatus::Done);
  line.Feed(std::string(5000, 'q'));
  EXPECT_EQ(KitInputCount(1), KitQueueBytes);
  EXPECT_EQ(line.Incoming.size(), 5000u - KitQueueBytes);
  uint8_t buf[1000];
  uint16_t count = 0;
  EXPECT_EQ(KitReadBlock(1, buf, 0, 999, count), KitStatus::Done);
  EXPECT_EQ(count, 1000);
  EXPECT_EQ(KitInputCount(1), 4000);
  EXPECT_EQ(line.Incoming.size(), 0u);
}

// Port 1 exists but is not installed, giving PortNotOpen; ports 7 and 0 are out of range, giving
// NoSuchPort. The input count of an uninstalled port reads 0.
TEST_F(SerialKitTest, OperationsOnAPortNotInstalled) {
  AttachFakeLine(1);
  uint8_t ch = 0;
  EXPECT_EQ(KitWriteByte(1, 'a'), KitStatus::PortNotOpen);
  EXPECT_EQ(KitReadByte(1, ch), KitStatus::PortNotOpen);
  EXPECT_EQ(KitRemove(1), KitStatus::PortNotOpen);
  EXPECT_EQ(KitWriteByte(7, 'a'), KitStatus::NoSuchPort);
  EXPECT_EQ(KitRemove(0), KitStatus::NoSuchPort);
  EXPECT_EQ(KitInputCount(1), 0);
}

TEST_F(SerialKitTest, TheLineStaysAcrossRemoveAndInstall) {
  int opened = 0;
  // The opener counts its calls. The same line must come back after remove and install, with only
  // one opening.
  KitUseLineOpener([&](uint16_t, std::string&) -> std::unique_ptr<SerialLine> {
    ++opened;
    return std::make_unique<FakeLine>();
  });
  ASSERT_EQ(Install(2), KitStatus::Done);
  SerialLine* first = KitLine(2);
  ASSERT_EQ(KitRemove(2), KitStatus::Done);
  ASSERT_EQ(Install(2), KitStatus::Done);
  EXPECT_EQ(KitLine(2), first);
  EXPECT_EQ(opened, 1);
}

// 'old' goes with the input queue at KitRemove. 'new' is fed while the port is removed and waits
// on the line, so after reinstalling only 'new' is read.
TEST_F(SerialKitTest, QueuesAreFreedAtRemove) {
  FakeLine& line = AttachFakeLine(1);
  ASSERT_EQ(Install(1), KitStatus::Done);
  line.Feed("old");
  EXPECT_EQ(KitInputCount(1), 3);
  ASSERT_EQ(KitRemove(1), KitStatus::Done);
  line.Feed("new");
  ASSERT_EQ(Install(1), KitStatus::Done);
  uint8_t buf[8];
  uint16_t count = 0;
  EXPECT_EQ(KitReadBlock(1, buf, 0, 7, count), KitStatus::Done);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), count), "new");
}

TEST_F(SerialKitTest, ALineThatCannotBeOpenedFailsTheInstall) {
  // A null line with an error text fails the install with NoUart. The port then acts as not open,
  // the problem text is the error prefixed with the COM name, and the modem status reads 0.
  KitUseLineOpener([](uint16_t, std::string& error) -> std::unique_ptr<SerialLine> {
    error = "/dev/ttyUSB9: no such device";
    return nullptr;
  });
  EXPECT_EQ(Install(1), KitStatus::NoUart);
  EXPECT_EQ(KitSetParams(1, Params()), KitStatus::PortNotOpen);
  EXPECT_EQ(KitWriteByte(1, 'a'), KitStatus::PortNotOpen);
  EXPECT_EQ(KitLineProblem(1), "COM1: /dev/ttyUSB9: no such device");
  EXPECT_EQ(BiosModemStatus(1), 0);
}

TEST_F(SerialKitTest, AVanishedLineFailsLaterOperationsAndIsOpenedAgainAtInstall) {
  FakeLine* current = nullptr;
  int opened = 0;
  // The opener keeps the latest fake line so the test can mark it Gone after install.
  KitUseLineOpener([&](uint16_t, std::string&) -> std::unique_ptr<SerialLine> {
    ++opened;
    auto line = std::make_unique<FakeLine>();
    current = line.get();
    return line;
  });
  ASSERT_EQ(Install(1), KitStatus::Done);
  current->Feed("ab");
  EXPECT_EQ(KitInputCount(1), 2);
  // Once Gone is set writes fail at once, but the two queued bytes are still read first. Remove
  // and install then open a fresh line (the second opener call) and clear the problem text.
  current->Gone = true;
  uint8_t ch = 0;
  EXPECT_EQ(KitWriteByte(1, 'x'), KitStatus::PortNotOpen);
  // What had arrived is still read; then the port answers as not open.
  EXPECT_EQ(KitReadByte(1, ch), KitStatus::Done);
  EXPECT_EQ(KitReadByte(1, ch), KitStatus::Done);
  EXPECT_EQ(KitReadByte(1, ch), KitStatus::PortNotOpen);
  EXPECT_EQ(KitSetParams(1, Params()), KitStatus::PortNotOpen);
  EXPECT_EQ(BiosModemStatus(1), 0);
  EXPECT_NE(KitLineProblem(1).find("gone"), std::string::npos);
  ASSERT_EQ(KitRemove(1), KitStatus::Done);
  ASSERT_EQ(Install(1), KitStatus::Done);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(KitWriteByte(1, 'x'), KitStatus::Done);
  EXPECT_EQ(KitLineProblem(1), "");
}

TEST_F(SerialKitTest, ModemStatusShowsCarrier) {
  FakeLine& line = AttachFakeLine(4);
  // Port 4 with IRQ 3 and address 0x2E8; only the carrier bit is checked, and it follows the fake
  // line's Carrier flag.
  ASSERT_EQ(KitInstall(4, KitQueueBytes, KitQueueBytes, 3, 0x2E8), KitStatus::Done);
  line.Carrier = false;
  EXPECT_EQ(BiosModemStatus(4) & ModemStatusCarrier, 0);
  line.Carrier = true;
  EXPECT_EQ(BiosModemStatus(4) & ModemStatusCarrier, ModemStatusCarrier);
}

// The default machine gives COM3 0x3E8 and model byte 0xFC. Setting VELTRAN_MACHINE to ps2 changes
// both addresses and the model byte on the very next calls.
TEST_F(SerialKitTest, BiosTablesFollowTheMachine) {
  EXPECT_EQ(BiosPortAddress(3), 0x3E8);
  EXPECT_EQ(BiosModelByte(), 0xFC);
  HostSettings().Raw["VELTRAN_MACHINE"] = "ps2";
  EXPECT_EQ(BiosPortAddress(3), 0x3220);
  EXPECT_EQ(BiosPortAddress(4), 0x3228);
  EXPECT_EQ(BiosModelByte(), 0xF8);
  // On a PS/2 the kit finds COM3's address and line by itself.
  AttachFakeLine(3);
  EXPECT_EQ(Install(3), KitStatus::Done);
}

TEST_F(SerialKitTest, TheIdleWaitMovesTheQueues) {
  // A byte queued while the line had no room, and input fed afterwards, both move in one Idle call
  // once the line has room.
  FakeLine& line = AttachFakeLine(1);
  line.Room = 0;
  ASSERT_EQ(Install(1), KitStatus::Done);
  ASSERT_EQ(KitWriteByte(1, 'k'), KitStatus::Done);
  line.Room = 10;
  line.Feed("in");
  Idle();
  EXPECT_EQ(line.Sent, "k");
  EXPECT_EQ(line.Incoming.size(), 0u);
}

// One end of a socket pair as a line; the test holds the other.
class SocketLine : public SerialLine {
public:
  // The line owns the descriptor and closes it when destroyed.
  explicit SocketLine(int fd) : Fd(fd) {}
  ~SocketLine() override { close(Fd); }
  // Non-blocking: returns the byte count, -1 when the peer closed the stream (recv returned 0),
  // and 0 when nothing is waiting or recv failed.
  long Read(uint8_t* out, size_t max) override {
    ssize_t n = recv(Fd, out, max, MSG_DONTWAIT);
    return n > 0 ? n : (n == 0 ? -1 : 0);
  }
  // Non-blocking and without SIGPIPE; a send that would block or fails reports 0 bytes taken.
  long Write(const uint8_t* data, size_t size) override {
    ssize_t n = send(Fd, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    return n >= 0 ? n : 0;
  }
  bool CarrierDetect() override { return true; }
  bool Apply(const LineSettings&) override { return true; }
  int Descriptor() const override { return Fd; }
  std::string Name() const override { return "socket"; }
  int Fd;
};

TEST_F(SerialKitTest, TheIdleWaitWakesForInputAndForRoomWhileOutputWaits) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  int small = 4096;
  // A 4096-byte send buffer lets the loop below fill the socket well within its 200 blocks.
  setsockopt(sv[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  KitAttachLine(1, std::make_unique<SocketLine>(sv[0]));
  ASSERT_EQ(Install(1), KitStatus::Done);
  // The helper threads sleep in real time and the wait is timed with MonotonicMs, so the clock
  // must be real.
  UseRealClock();
  // Fill the socket until output stays in the kit's queue.
  const std::string block(1024, 'o');
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
  for (int i = 0; i < 200 && KitOutputCount(1) == 0; ++i)
    ASSERT_EQ(KitWriteBlock(1, bytes, 0, 1023), KitStatus::Done);
  ASSERT_GT(KitOutputCount(1), 0);
  // The far side reads a while later: the wait ends then, long before its
  // deadline, and the queue moves on.
  std::thread reader([fd = sv[1]] {
    usleep(100000);
    char buf[65536];
    [[maybe_unused]] ssize_t n = read(fd, buf, sizeof buf);
  });
  const int64_t start = MonotonicMs();
  // The deadline is 20 seconds away. Returning within 10 shows the wait ended when the reader made
  // room, about 100 ms in.
  IdleUntil(start + 20000);
  reader.join();
  EXPECT_LT(MonotonicMs() - start, 10000);
  // And for input.
  std::thread writer([fd = sv[1]] {
    usleep(100000);
    [[maybe_unused]] ssize_t n = write(fd, "in", 2);
  });
  // The far side is drained and the kit serviced until nothing is queued, so the waits that follow
  // are about input.
  while (KitOutputCount(1) > 0) { // what is still queued goes out
    char buf[65536];
    [[maybe_unused]] ssize_t n = recv(sv[1], buf, sizeof buf, MSG_DONTWAIT);
    KitService();
  }
  const int64_t second = MonotonicMs();
  // The 10-second bound only keeps the loop from hanging if the two bytes never arrive.
  while (KitInputCount(1) < 2 && MonotonicMs() - second < 10000)
    IdleUntil(NoDeadline);
  writer.join();
  EXPECT_EQ(KitInputCount(1), 2);
  // ResetKit destroys the SocketLine, which closes sv[0], before the test closes its own end.
  ResetKit();
  close(sv[1]);
}

TEST_F(SerialKitTest, TheHeadlessPcHasAModemThatAnswers) {
  // No line is attached, so port 1 answers like a modem. 'ATZ' plus CR (indices 0 to size - 1)
  // gets CR LF, 'OK', CR LF back.
  ASSERT_EQ(Install(1), KitStatus::Done);
  const std::string at = "ATZ\r";
  KitWriteBlock(1, reinterpret_cast<const uint8_t*>(at.data()), 0, uint16_t(at.size() - 1));
  uint8_t buf[16];
  uint16_t count = 0;
  KitReadBlock(1, buf, 0, 15, count);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), count), "\r\nOK\r\n");
}

} // namespace
