// The simulator on a real socket pair, with its carrier reports on a pipe,
// as veltran's exec: line runs it.
#include "sim/ModemLine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

class ModemLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Line[0] is the terminal's end of the socket pair. Carrier's read end is made non-blocking,
    // so CarrierReports returns what is there without waiting.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, Line), 0);
    ASSERT_EQ(pipe(Carrier), 0);
    fcntl(Carrier[0], F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    // Stop is set before the join, so that RunModemLine returns. Descriptors set to -1 by a test
    // are skipped when closing.
    Stop = true;
    if (Runner.joinable()) Runner.join();
    for (int fd : {Line[0], Line[1], Carrier[0], Carrier[1]})
      if (fd >= 0) close(fd);
  }
  void Start(SimModemOptions o = {}) {
    Modem = std::make_unique<SimModem>(std::move(o));
    Runner = std::thread([this] {
      // The modem reads and writes the same socket end, Line[1], and reports carrier on the pipe.
      // Result is written before Done, so a reader that sees Done true also sees the final Result.
      Result = RunModemLine(*Modem, {Line[1], Line[1], Carrier[1]}, &Stop);
      Done = true;
    });
  }
  void Send(std::string_view s) {
    ASSERT_EQ(write(Line[0], s.data(), s.size()), (ssize_t)s.size());
  }
  // Reads until the text has come (or five seconds passed).
  std::string ReadUntil(std::string_view want) {
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Gives up after five seconds, polling in 100 ms slices. A closed line or a read error ends
    // the wait early.
    while (got.find(want) == std::string::npos && std::chrono::steady_clock::now() < end) {
      pollfd p{Line[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[256];
      ssize_t n = read(Line[0], buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  std::string CarrierReports() {
    std::string s;
    char buf[64];
    ssize_t n;
    // The pipe is non-blocking, so the loop ends when read finds nothing left rather than
    // blocking.
    while ((n = read(Carrier[0], buf, sizeof buf)) > 0)
      s.append(buf, static_cast<size_t>(n));
    return s;
  }

  int Line[2] = {-1, -1}, Carrier[2] = {-1, -1};
  std::unique_ptr<SimModem> Modem;
  std::thread Runner;
  std::atomic<bool> Stop{false}, Done{false};
  int Result = -1;
};

TEST_F(ModemLineTest, CommandsDialAndCarrierOverASocketPair) {
  SimModemOptions o;
  o.ConnectSpeed = 2400;
  o.AnswerMs = 50;
  Start(o);
  Send("ATE1 V1 X4 S11=50 S12=5\r"); // short tones, a tenth of a second's guard
  // With E1 the typed line is echoed before the result.
  EXPECT_EQ(ReadUntil("OK\r\n"), "ATE1 V1 X4 S11=50 S12=5\r\r\nOK\r\n");
  Send("ATDT555-0199\r"); // bare CONNECT
  EXPECT_NE(ReadUntil("CONNECT\r\n").find("\r\nCONNECT\r\n"), std::string::npos);
  Send("+++");
  EXPECT_NE(ReadUntil("OK\r\n").find("\r\nOK\r\n"), std::string::npos);
  Send("ATH0\r");
  EXPECT_NE(ReadUntil("OK\r\n").find("ATH0\r\r\nOK\r\n"), std::string::npos);
  // Each report is one character, '1' for carrier up and '0' for down.
  EXPECT_EQ(CarrierReports(), "010") << "none at start, up on CONNECT, down at the hang-up";
}

TEST_F(ModemLineTest, EndsWhenTheTerminalClosesTheLine) {
  Start();
  Send("AT\r");
  ReadUntil("OK\r\n");
  // Closing the terminal's end gives the modem end-of-stream. The loop then waits up to 500 x 10
  // ms for the runner, which must return 0.
  close(Line[0]);
  Line[0] = -1;
  for (int i = 0; i < 500 && !Done; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(Done);
  EXPECT_EQ(Result, 0);
}

} // namespace
