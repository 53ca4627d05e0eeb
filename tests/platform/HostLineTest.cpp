// The host lines behind the COM ports, against real peers: a pseudo-terminal
// pair for a serial device, a loopback TCP server, a program.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/HostLines.h"
#include "platform/SerialKit.h"
#include "platform/SerialLine.h"
#include "platform/Telnet.h"

namespace {

// Reads what the far end has within a short while.
std::string Drain(int fd, size_t want = 1, int timeoutMs = 2000) {
  // Returns as soon as want bytes are in; a poll timeout, poll error, end of file or read error
  // stops it early with what was collected, so a test compares text instead of hanging.
  std::string got;
  while (got.size() < want) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) break;
    char buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, size_t(n));
  }
  return got;
}

// Reads from a line until want bytes came or a while passed.
std::string ReadLine(SerialLine& line, size_t want) {
  std::string got;
  // SerialLine::Read returns 0 at once when nothing waits, so the loop sleeps 5 ms per empty read
  // and gives up after 400 tries, about two seconds.
  for (int i = 0; i < 400 && got.size() < want; ++i) {
    uint8_t buf[256];
    long n = line.Read(buf, sizeof buf);
    if (n > 0)
      got.append(reinterpret_cast<char*>(buf), size_t(n));
    else
      usleep(5000);
  }
  return got;
}

// Fixture with a fresh pseudo-terminal pair per test: the slave end plays the serial device that
// OpenSerialLine opens by path, the master plays the far side, and Original keeps the slave's
// settings from before the test so restoring can be checked.
class TtyLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&Master, &Slave, nullptr, nullptr, nullptr), 0);
    Path = ttyname(Slave);
    ASSERT_EQ(tcgetattr(Slave, &Original), 0);
  }
  void TearDown() override {
    // A test that simulates a vanished device closes Master itself and sets it to -1.
    if (Master >= 0) close(Master);
    close(Slave);
  }
  // The device as COM1's line, the port installed with the usual queues.
  void InstallOnComOne() {
    std::string error;
    auto line = OpenSerialLine(Path, error);
    ASSERT_TRUE(line) << error;
    ResetKit();
    KitAttachLine(1, std::move(line));
    ASSERT_EQ(KitInstall(1, KitQueueBytes, KitQueueBytes, 0, 0), KitStatus::Done);
  }
  // The lock name is LCK.. plus the device's last path component, e.g. /dev/pts/3 gives
  // /run/lock/LCK..3.
  std::string LockFile() const { return "/run/lock/LCK.." + Path.substr(Path.rfind('/') + 1); }
  termios Now() const {
    termios t{};
    tcgetattr(Slave, &t);
    return t;
  }
  int Master = -1, Slave = -1;
  std::string Path;
  termios Original{};
};

TEST_F(TtyLineTest, RawWithoutFlowControlAndTheSettingsAsked) {
  std::string error;
  auto line = OpenSerialLine(Path, error);
  ASSERT_TRUE(line) << error;
  // Opening alone must make the device raw: no software flow control or CR translation, no line
  // editing, echo or signals, no hang-up on close or hardware flow control, and modem lines
  // ignored through CLOCAL.
  termios t = Now();
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL), 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_cflag & (HUPCL | CRTSCTS), 0u);
  EXPECT_NE(t.c_cflag & CLOCAL, 0u);

  // Each case gives the asked settings, the speed constant they map to, and the c_cflag bits that
  // must be set and must be clear; 'E' with 7 data and 2 stop bits must give CS7, PARENB and
  // CSTOPB with PARODD and CMSPAR off.
  struct Case {
    LineSettings S;
    speed_t Speed;
    tcflag_t Set, Clear;
  } cases[] = {
      {{2400, 'N', 8, 1}, B2400, CS8, PARENB | CSTOPB},
      {{9600, 'E', 7, 2}, B9600, CS7 | PARENB | CSTOPB, PARODD | CMSPAR},
      {{1200, 'O', 8, 1}, B1200, CS8 | PARENB | PARODD, CMSPAR},
      {{300, 'M', 7, 1}, B300, CS7 | PARENB | PARODD | CMSPAR, 0},
      {{19200, 'S', 5, 1}, B19200, CS5 | PARENB | CMSPAR, PARODD},
  };
  for (const Case& c : cases) {
    // LineTermios is checked on a copy, so its parity and size bits can be tested even though the
    // pseudo-terminal drops them.
    termios want = Now();
    ASSERT_TRUE(LineTermios(c.S, want));
    EXPECT_EQ(cfgetospeed(&want), c.Speed) << c.S.Speed;
    // Including CSIZE in the mask makes a wrong character size show up as a mismatch.
    EXPECT_EQ(want.c_cflag & (CSIZE | c.Set), c.Set) << c.S.Speed << c.S.Parity;
    EXPECT_EQ(want.c_cflag & c.Clear, 0u) << c.S.Speed << c.S.Parity;
    // A pseudo-terminal keeps only the speed and the stop bits of these.
    ASSERT_TRUE(line->Apply(c.S)) << c.S.Speed;
    t = Now();
    EXPECT_EQ(cfgetospeed(&t), c.Speed) << c.S.Speed;
    EXPECT_EQ(t.c_cflag & CSTOPB, want.c_cflag & CSTOPB);
    // Changing the speed must not turn software flow control back on.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
  }
  // 2401 is no standard speed, so Apply refuses it.
  EXPECT_FALSE(line->Apply({2401, 'N', 8, 1}));
}

TEST_F(TtyLineTest, BytesBothWaysAndXonXoffAsOrdinaryBytes) {
  std::string error;
  auto line = OpenSerialLine(Path, error);
  ASSERT_TRUE(line) << error;
  // Carriage return, XOFF, XON and 0xFF must all pass unchanged, so the line neither translates
  // nor acts on flow-control bytes.
  const std::string out = "ATZ\r\x13\x11\xFF";
  EXPECT_EQ(line->Write(reinterpret_cast<const uint8_t*>(out.data()), out.size()),
            long(out.size()));
  EXPECT_EQ(Drain(Master, out.size()), out);
  const std::string in = "OK\r\n\x13\x11";
  ASSERT_EQ(write(Master, in.data(), in.size()), ssize_t(in.size()));
  EXPECT_EQ(ReadLine(*line, in.size()), in);
  uint8_t buf[8];
  EXPECT_EQ(line->Read(buf, sizeof buf), 0); // nothing more, no waiting
  EXPECT_TRUE(line->CarrierDetect());        // a pseudo-terminal has no modem lines
}

TEST_F(TtyLineTest, SettingsAndLockGoBackWhenClosed) {
  std::string error;
  auto line = OpenSerialLine(Path, error);
  ASSERT_TRUE(line) << error;
  // The open above succeeds even where /run/lock can't be written, so the lock is checked only
  // where it can exist.
  const bool locking = access("/run/lock", W_OK) == 0;
  if (locking) {
    std::ifstream lock(LockFile());
    long pid = 0;
    // The lock holds the owning process number as text, which must be this test's process.
    lock >> pid;
    EXPECT_EQ(pid, getpid());
  }
  EXPECT_EQ(Now().c_lflag & ICANON, 0u);
  // Destroying the line must restore every flag the open changed and remove its lock.
  line.reset();
  EXPECT_EQ(Now().c_lflag, Original.c_lflag);
  EXPECT_EQ(Now().c_cflag, Original.c_cflag);
  EXPECT_EQ(Now().c_iflag, Original.c_iflag);
  if (locking) {
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
  }
}

TEST_F(TtyLineTest, ALockOfARunningProgramMeansInUse) {
  if (access("/run/lock", W_OK) != 0) GTEST_SKIP() << "no writable lock folder";
  {
    std::ofstream lock(LockFile());
    // The number is right-aligned in a ten-character field, and the open must fail with "in use".
    lock << "         1\n"; // init runs for ever
  }
  std::string error;
  auto line = OpenSerialLine(Path, error);
  EXPECT_FALSE(line);
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  // A lock left by a program that ended is taken over.
  {
    std::ofstream lock(LockFile());
    // A lock naming a process that isn't running is treated as stale and taken over.
    lock << "    999999\n";
  }
  line = OpenSerialLine(Path, error);
  EXPECT_TRUE(line) << error;
  line.reset();
  std::filesystem::remove(LockFile());
}

TEST_F(TtyLineTest, ASignalPutsTheDeviceBack) {
  // The open happens in a child that kills itself with SIGTERM, so the restore must come from the
  // line's signal handling, not a destructor; the parent checks through the slave it still holds.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    auto line = OpenSerialLine(Path, error);
    // _exit skips the test framework's exit handlers in the forked child; exit code 2 or 3 would
    // fail the WIFSIGNALED check.
    if (!line) _exit(2);
    raise(SIGTERM);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(Now().c_lflag, Original.c_lflag);
  EXPECT_EQ(Now().c_iflag, Original.c_iflag);
  EXPECT_FALSE(std::filesystem::exists(LockFile()));
}

TEST_F(TtyLineTest, AVanishedDeviceFailsThroughTheKit) {
  ASSERT_NO_FATAL_FAILURE(InstallOnComOne());
  close(Master); // the adapter is pulled out
  Master = -1;
  uint8_t ch = 0;
  // With the far end gone, reads and writes through the kit report the port not open, and
  // KitLineProblem gives the reason with "gone".
  EXPECT_EQ(KitReadByte(1, ch), KitStatus::PortNotOpen);
  EXPECT_EQ(KitWriteByte(1, 'x'), KitStatus::PortNotOpen);
  EXPECT_NE(KitLineProblem(1).find("gone"), std::string::npos);
  ResetKit();
}

// What waits in the kernel enters the queue a part at a time, never past the
// program's XOFF level: a flood is held back by the kernel, not by XOFF.
TEST_F(TtyLineTest, AFloodEntersTheQueueAPartAtATime) {
  ASSERT_NO_FATAL_FAILURE(InstallOnComOne());
  std::string sent;
  // Numbers and spaces until at least 3000 bytes, so a lost, doubled or reordered byte changes the
  // text.
  for (int i = 0; sent.size() < 3000; ++i)
    sent += std::to_string(i) + ' ';
  ASSERT_EQ(write(Master, sent.data(), sent.size()), static_cast<long>(sent.size()));
  pollfd ready{Slave, POLLIN, 0};
  // Waiting until readable plus 20 ms puts the whole flood in the kernel before the first kit
  // read.
  ASSERT_EQ(poll(&ready, 1, 2000), 1);
  usleep(20000); // all of it through the pty
  std::string got;
  size_t most = 0, refills = 0;
  for (int turn = 0; turn < 100000 && got.size() < sent.size(); ++turn) {
    const size_t before = KitInputCount(1);
    uint8_t ch = 0;
    if (KitReadByte(1, ch) == KitStatus::Done) got.push_back(static_cast<char>(ch));
    const size_t after = KitInputCount(1);
    // Taking a byte lowers the count by one, so a count that stays or grows means a refill from
    // the kernel during that read; 3000 bytes through a queue peaking at 1000 need at least two.
    if (after >= before && after > 0) ++refills;
    most = std::max({most, before, after});
  }
  EXPECT_EQ(got, sent);
  // The fullest the queue ever gets must be exactly 1000 bytes, the program's XOFF level.
  EXPECT_EQ(most, 1000u);
  EXPECT_GE(refills, 2u);
  ResetKit();
}

TEST(TtyLineOpen, MissingDeviceSaysSo) {
  std::string error;
  // Errors are whole fixed texts: one for a missing path, one for a path that is no terminal.
  EXPECT_FALSE(OpenSerialLine("/dev/no-such-tty", error));
  EXPECT_EQ(error, "/dev/no-such-tty: no such device");
  EXPECT_FALSE(OpenSerialLine("/dev/null", error));
  EXPECT_EQ(error, "/dev/null: not a serial device");
}

TEST(TtyLineOpen, ForbiddenDeviceSaysWhy) {
  // Root bypasses file modes, so the open could not fail on permission.
  if (geteuid() == 0) GTEST_SKIP() << "root may open anything";
  std::string dir = std::filesystem::temp_directory_path() / "veltran-tty-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  // An ordinary file with mode 0: the error must name the permission problem, not say it is no
  // serial device.
  std::string path = dir + "/ttyX";
  std::ofstream(path) << "";
  chmod(path.c_str(), 0);
  std::string error;
  EXPECT_FALSE(OpenSerialLine(path, error));
  EXPECT_NE(error.find("permission denied"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

// A TCP server on the loopback interface, one connection.
class TcpLineTest : public ::testing::Test {
protected:
  // The zeroed address has port 0, so the system picks a free port, which getsockname reads back
  // into Port.
  void SetUp() override {
    Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(Listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(Listener, 1), 0);
    socklen_t len = sizeof a;
    getsockname(Listener, reinterpret_cast<sockaddr*>(&a), &len);
    Port = std::to_string(ntohs(a.sin_port));
  }
  void TearDown() override {
    if (Peer >= 0) close(Peer);
    close(Listener);
  }
  // The connect completes through the listen backlog, so the peer is accepted after OpenSerialLine
  // returns.
  std::unique_ptr<SerialLine> Connect() {
    std::string error;
    auto line = OpenSerialLine("tcp:127.0.0.1:" + Port, error);
    EXPECT_TRUE(line) << error;
    Peer = accept(Listener, nullptr, nullptr);
    return line;
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(Peer, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  int Listener = -1, Peer = -1;
  std::string Port;
};

TEST_F(TcpLineTest, APlainConnectionCarriesBytesAsTheyAre) {
  auto line = Connect();
  ASSERT_TRUE(line);
  const std::string out = "ATZ\r\xFF\x13";
  EXPECT_EQ(line->Write(reinterpret_cast<const uint8_t*>(out.data()), out.size()),
            long(out.size()));
  EXPECT_EQ(Drain(Peer, out.size()), out);
  Send("OK\r\n");
  EXPECT_EQ(ReadLine(*line, 4), "OK\r\n");
  // Apply also succeeds on a plain connection, and carrier counts as present while connected.
  EXPECT_TRUE(line->Apply({2400, 'N', 8, 1}));
  EXPECT_TRUE(line->CarrierDetect());
  close(Peer);
  Peer = -1;
  uint8_t buf[8];
  long n = 0;
  // Read may return 0 a few times before the close is seen; the loop waits up to about a second
  // for -1, after which carrier reads as lost.
  for (int i = 0; i < 200 && (n = line->Read(buf, sizeof buf)) == 0; ++i)
    usleep(5000);
  EXPECT_EQ(n, -1);
  EXPECT_FALSE(line->CarrierDetect());
}

TEST_F(TcpLineTest, AServerWithTheComPortOptionGetsTheLineSettings) {
  using namespace TelnetCode;
  auto line = Connect();
  ASSERT_TRUE(line);
  ASSERT_TRUE(line->Apply({2400, 'E', 7, 1}));
  // The server speaks first, asking for the option.
  Send(std::string{char(Iac), char(Do), char(ComPort)});
  uint8_t buf[16];
  // Reading is what makes the line handle the Do and write its answer along with the settings
  // applied before the option was agreed.
  line->Read(buf, sizeof buf);
  std::string got = Drain(Peer, 60, 500);
  // The baud bytes are the speed as a big-endian 32-bit number: 2400 is 0x00000960, giving 0, 0,
  // 9, 0x60.
  const std::string baud = {char(Iac), char(Sb), char(ComPort), char(SetBaudRate), 0,
                            0,         9,        0x60,          char(Iac),         char(Se)};
  const std::string size = {char(Iac), char(Sb),  char(ComPort), char(SetDataSize),
                            7,         char(Iac), char(Se)};
  const std::string parity = {char(Iac), char(Sb),  char(ComPort), char(SetParity),
                              3,         char(Iac), char(Se)};
  EXPECT_NE(got.find({char(Iac), char(Will), char(ComPort)}), std::string::npos);
  EXPECT_NE(got.find(baud), std::string::npos);
  EXPECT_NE(got.find(size), std::string::npos);
  EXPECT_NE(got.find(parity), std::string::npos);
  // Modem state reports carry carrier detect.
  Send({char(Iac), char(Sb), char(ComPort), char(NotifyModemState + ServerOffset), 0x00, char(Iac),
        char(Se)});
  line->Read(buf, sizeof buf);
  EXPECT_FALSE(line->CarrierDetect());
  // This report sets 0x80, then data follows in the same packet with a doubled IAC, which Read
  // must turn back into one 0xFF between 'h' and 'i'.
  Send({char(Iac), char(Sb), char(ComPort), char(NotifyModemState + ServerOffset), char(0x80),
        char(Iac), char(Se), 'h', char(Iac), char(Iac), 'i'});
  EXPECT_EQ(ReadLine(*line, 3), "h\xFFi");
  EXPECT_TRUE(line->CarrierDetect());
  // A changed setting goes out at once; data bytes 255 are doubled.
  ASSERT_TRUE(line->Apply({9600, 'N', 8, 1}));
  const uint8_t ff[] = {0xFF};
  line->Write(ff, 1);
  got = Drain(Peer, 30, 500);
  // Once the option is agreed a change goes out at once: 9600 is 0x00002580, giving 0, 0, 0x25,
  // 0x80.
  EXPECT_NE(got.find({char(Iac), char(Sb), char(ComPort), char(SetBaudRate), 0, 0, 0x25, char(0x80),
                      char(Iac), char(Se)}),
            std::string::npos);
  // The data byte must be the last sent, doubled to two 0xFF so the server doesn't take it as IAC.
  EXPECT_EQ(got.substr(got.size() - 2), std::string(2, char(0xFF)));
}

// Debian's ser2net serving one end of a pseudo-terminal pair in RFC 2217
// mode: the line settings sent reach the device behind it.
TEST(Ser2netTest, LineSettingsReachThePortBehindTheServer) {
  const char* server = "/usr/sbin/ser2net";
  if (access(server, X_OK) != 0) GTEST_SKIP() << "ser2net is not installed";
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const std::string device = ttyname(slave);
  // A free port on the loopback for the server.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t len = sizeof a;
  getsockname(probe, reinterpret_cast<sockaddr*>(&a), &len);
  const std::string port = std::to_string(ntohs(a.sin_port));
  close(probe);

  std::string dir = std::filesystem::temp_directory_path() / "veltran-ser2net-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string config = dir + "/ser2net.yaml";
  std::ofstream(config) << "%YAML 1.1\n---\nconnection: &modem\n"
                        << "  accepter: telnet(rfc2217),tcp,127.0.0.1," << port << "\n"
                        << "  connector: serialdev," << device << ",9600n81,local\n";
  const std::string pidFile = dir + "/ser2net.pid";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child silences output and becomes the server; if exec fails it exits with 127.
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    execl(server, server, "-n", "-c", config.c_str(), "-P", pidFile.c_str(), nullptr);
    _exit(127);
  }
  std::string error;
  std::unique_ptr<SerialLine> line;
  // Retries every 30 ms, about three seconds, while the server starts listening.
  for (int i = 0; i < 100 && !line; ++i) {
    usleep(30000);
    line = OpenSerialLine("tcp:127.0.0.1:" + port, error);
  }
  ASSERT_TRUE(line) << error;
  ASSERT_TRUE(line->Apply({2400, 'N', 8, 2}));
  // The negotiation runs as the line is read.
  termios t{};
  // Each Read lets the line answer negotiation; the slave is checked every 10 ms for up to two
  // seconds until the speed and second stop bit arrive.
  for (int i = 0; i < 200; ++i) {
    uint8_t buf[64];
    line->Read(buf, sizeof buf);
    tcgetattr(slave, &t);
    if (cfgetospeed(&t) == B2400 && (t.c_cflag & CSTOPB)) break;
    usleep(10000);
  }
  EXPECT_EQ(cfgetospeed(&t), B2400);
  EXPECT_NE(t.c_cflag & CSTOPB, 0u);
  // Data both ways, 255 included; a pseudo-terminal has no carrier to report.
  const std::string out = "ATZ\r\xFF\x13";
  EXPECT_EQ(line->Write(reinterpret_cast<const uint8_t*>(out.data()), out.size()),
            long(out.size()));
  EXPECT_EQ(Drain(master, out.size()), out);
  // A 0xFF from the device must reach the line as one byte, the server's doubling undone.
  ASSERT_EQ(write(master, "OK\r\n\xFF", 5), 5);
  EXPECT_EQ(ReadLine(*line, 5), "OK\r\n\xFF");
  EXPECT_FALSE(line->CarrierDetect());

  // The line closes before the server is stopped and reaped, so no child outlives the test.
  line.reset();
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(master);
  close(slave);
  std::filesystem::remove_all(dir);
}

// No listener is expected on loopback port 1, so the connect is refused; for an unresolvable host
// the error must quote the whole setting.
TEST(TcpLineOpen, RefusedOrUnknownSaysSo) {
  std::string error;
  EXPECT_FALSE(OpenSerialLine("tcp:127.0.0.1:1", error));
  EXPECT_NE(error.find("refused"), std::string::npos) << error;
  EXPECT_FALSE(OpenSerialLine("tcp:no-such-host.invalid:23", error));
  EXPECT_NE(error.find("tcp:no-such-host.invalid:23"), std::string::npos);
}

TEST(TelnetClientTest, PlainBytesStayPlainUntilTheFarSideSpeaksTelnet) {
  TelnetClient t;
  std::string data, reply;
  // The length is given because the text holds a NUL.
  t.Receive(std::string("AB\r\0C", 5), data, reply);
  EXPECT_EQ(data, std::string("AB\r\0C", 5));
  EXPECT_EQ(reply, "");
  EXPECT_EQ(t.Encode("\xFF\r"), "\xFF\r");
  EXPECT_TRUE(t.Carrier());
  EXPECT_FALSE(t.TelnetOn());
}

TEST(TelnetClientTest, NegotiationAnswers) {
  using namespace TelnetCode;
  TelnetClient t;
  std::string data, reply;
  auto verb = [](uint8_t v, uint8_t o) { return std::string{char(Iac), char(v), char(o)}; };
  // The first IAC turns telnet on; the reply first offers ComPort and Binary and asks for Binary,
  // then accepts SGA, refuses the echo offer and refuses option 24.
  t.Receive(verb(Will, Sga) + verb(Will, Echo) + verb(Do, 24), data, reply);
  EXPECT_TRUE(t.TelnetOn());
  EXPECT_EQ(reply, verb(Will, ComPort) + verb(Will, Binary) + verb(Do, Binary) + verb(Do, Sga) +
                       verb(Dont, Echo) + verb(Wont, 24));
  reply.clear();
  // Agreeing to what was offered needs no answer.
  t.Receive(verb(Will, Binary) + verb(Do, Binary) + verb(Will, Sga), data, reply);
  EXPECT_EQ(reply, "");
  EXPECT_FALSE(t.ComPortOn());
  // Do ComPort alone turns the option on, and the reply starts with a ComPort subnegotiation while
  // no byte reaches data.
  t.Receive(verb(Do, ComPort), data, reply);
  EXPECT_TRUE(t.ComPortOn());
  EXPECT_EQ(reply.substr(0, 3), (std::string{char(Iac), char(Sb), char(ComPort)}));
  EXPECT_EQ(data, "");
}

TEST(TelnetClientTest, SplitSequencesAndBrokenSubnegotiations) {
  using namespace TelnetCode;
  TelnetClient t;
  std::string data, reply;
  // Fed a byte at a time so every sequence is split across calls; the first subnegotiation carries
  // a doubled 0xFF and ends with SE, the second has IAC then 'c' instead of SE.
  const std::string stream = {
      'a',      char(Iac), char(Sb),  char(ComPort), char(107), char(Iac), char(Iac), char(Iac),
      char(Se), 'b',       char(Iac), char(Sb),      'x',       char(Iac), 'c',       'd'};
  for (char c : stream)
    t.Receive(std::string(1, c), data, reply);
  // 'x' and 'c' vanish inside the broken subnegotiation, and 'd' after it is data again.
  EXPECT_EQ(data, "abd");
  EXPECT_TRUE(t.Carrier()); // 0xFF has the carrier bit
}

TEST(ExecLineTest, AProgramOnASocketPair) {
  std::string dir = std::filesystem::temp_directory_path() / "veltran-exec-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string script = dir + "/peer";
  {
    std::ofstream s(script);
    // Reports carrier off, then echoes what it is sent.
    s << "#!/bin/sh\nprintf 0 >&$VELTRAN_CARRIER_FD\nexec cat\n";
  }
  chmod(script.c_str(), 0755);
  std::string error;
  // Text after the program path becomes arguments; the script ignores it, but Name returns the
  // setting exactly as given.
  auto line = OpenSerialLine("exec:" + script + " unused-argument", error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->Name(), "exec:" + script + " unused-argument");
  const std::string out = "ATZ\r\x13\xFF";
  EXPECT_EQ(line->Write(reinterpret_cast<const uint8_t*>(out.data()), out.size()),
            long(out.size()));
  // cat echoes each byte, 0xFF and flow-control bytes included, so both directions through the
  // socket pair are checked.
  EXPECT_EQ(ReadLine(*line, out.size()), out);
  EXPECT_FALSE(line->CarrierDetect());
  line.reset(); // ends the program
  std::filesystem::remove_all(dir);
}

TEST(ExecLineTest, AProgramThatIsNotThere) {
  std::string error;
  EXPECT_FALSE(OpenSerialLine("exec:/no/such/program", error));
  EXPECT_NE(error.find("/no/such/program"), std::string::npos);
}

// Accepted: /dev paths, tcp: with host and port (bracketed IPv6 too), sim, and exec: with a
// command; refused: a missing, zero, too large or non-numeric port, an empty or blank command, and
// names without /dev.
TEST(ComPortSettingTest, Forms) {
  struct Case {
    const char* Value;
    bool Valid;
  } cases[] = {
      {"/dev/ttyS0", true},      {"/dev/ttyUSB0", true}, {"tcp:modem.local:23", true},
      {"tcp:[::1]:2217", true},  {"sim", true},          {"exec:veltran-sim --fast", true},
      {"tcp:host", false},       {"tcp::23", false},     {"tcp:host:0", false},
      {"tcp:host:99999", false}, {"tcp:host:2x", false}, {"exec:", false},
      {"exec:   ", false},       {"ttyS0", false},       {"COM1", false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(ValidComPortSetting(c.Value, why), c.Valid) << c.Value;
  }
  // Splits on runs of spaces and tabs and drops leading and trailing blanks.
  const std::vector<std::string> words{"a", "b", "c"};
  EXPECT_EQ(SplitArguments("  a  b\tc "), words);
}

} // namespace
