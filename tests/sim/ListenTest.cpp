// Several callers on the listening port at once, each with its own session.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "sim/Service.h"
#include "sim/ServiceListen.h"

namespace {

// Connects a TCP socket to the loopback address on the given port. On a failed connect it closes
// the socket and returns -1.
int Dial(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads until the text arrives or the time passes; what was read.
std::string ReadUntil(int fd, const std::string& text, int ms = 2000) {
  std::string got;
  // Polls in 10 ms slices, so the default 2000 ms allows at most 200 polls. It returns as soon as
  // the text is somewhere in what was read, which can include bytes after the text. An end of
  // stream or a read error ends the wait early.
  for (int i = 0; i < ms / 10 && got.find(text) == std::string::npos; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, size_t(n));
  }
  return got;
}

void Send(int fd, const std::string& s) {
  // ASSERT in a void helper returns only from Send, so a short write marks the test failed while
  // the test goes on.
  ASSERT_EQ(write(fd, s.data(), s.size()), ssize_t(s.size()));
}

TEST(ListenTest, CallersHaveSessionsOfTheirOwnAndXoffHoldsOutput) {
  // Port 0 lets the system choose a free port, which getsockname then reads back for the callers.
  int listener = ListenOn(0, false);
  ASSERT_GE(listener, 0);
  sockaddr_in a{};
  socklen_t len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  const uint16_t port = ntohs(a.sin_port);
  // ServeCallers is given this flag's address. The test sets it only after both callers have
  // closed, then joins the thread.
  volatile bool stop = false;
  std::thread server([&] {
    ServeCallers(
        listener,
        [] {
          ServiceOptions o;
          o.LogonDelayMs = 0;
          return std::unique_ptr<SimPeer>(new BriefingService(o));
        },
        &stop);
  });

  int one = Dial(port), two = Dial(port);
  ASSERT_GE(one, 0);
  ASSERT_GE(two, 0);
  // Caller one skips the handshake with a bare CR, while caller two does the handshake and gets
  // the \x06 reply. Each caller sees only its own session's answers.
  Send(one, "\r");
  EXPECT_NE(ReadUntil(one, "Access Code..").find("Access Code.."), std::string::npos);
  Send(two, "\x05VLC00001");
  EXPECT_NE(ReadUntil(two, "Access Code..").find("\x06"), std::string::npos);
  Send(one, "DEMO1991\r");
  EXPECT_NE(ReadUntil(one, "Password..").find("Password.."), std::string::npos);

  // The literal is split because "\x13DE..." would read D and E as further hex digits of the
  // escape.
  Send(two, "\x13"
            "DEMO1991\r"); // held: the echo and the prompt wait for XON
  EXPECT_EQ(ReadUntil(two, "Password..", 300), "");
  Send(two, "\x11");
  EXPECT_NE(ReadUntil(two, "Password..").find("DEMO1991\r\n\r\nPassword.."), std::string::npos);

  // WEATHER is the password, then a line width of 80, 0 for no paging, and L to log off.
  Send(one, "WEATHER\r80\r0\rL\r"); // log off: the line closes after the goodbye
  // The text "never" is never sent, so this reads until the server closes the line or two seconds
  // pass.
  std::string rest = ReadUntil(one, "never");
  EXPECT_NE(rest.find("session ended"), std::string::npos) << rest;
  close(one);
  close(two);
  stop = true;
  server.join();
  close(listener);
}

} // namespace
