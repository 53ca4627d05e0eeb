// A network modem or serial server as a COM port.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/HostLines.h"
#include "platform/Telnet.h"

namespace {

// How long a connection may take before the port counts as absent.
constexpr int ConnectTimeoutMs = 5000;

// A connected non-blocking socket used as a serial line: bytes read are passed through
// TelnetClient, and outgoing bytes and telnet answers wait in Pending until send accepts them.
class TcpLine : public SerialLine {
public:
  TcpLine(int fd, std::string name) : Fd(fd), Label(std::move(name)) {}
  ~TcpLine() override { close(Fd); }

  long Read(uint8_t* out, size_t max) override {
    if (Lost) return -1;
    // Data decoded earlier and not yet taken comes first.
    while (Decoded.size() < max) {
      char buf[1024];
      ssize_t n = recv(Fd, buf, sizeof buf, MSG_DONTWAIT);
      // End of stream or a hard error marks the line lost only when nothing decoded is left;
      // otherwise the buffered bytes are returned first.
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        if (Decoded.empty()) return Fail();
        break;
      }
      if (n < 0) break;
      std::string reply;
      Telnet.Receive(std::string_view(buf, size_t(n)), Decoded, reply);
      Pending += reply;
      // Telnet answers go out at once, in between data reads.
      Flush();
    }
    size_t n = std::min(max, Decoded.size());
    std::memcpy(out, Decoded.data(), n);
    Decoded.erase(0, n);
    return long(n);
  }
  long Write(const uint8_t* data, size_t size) override {
    if (Lost) return -1;
    // While earlier bytes are still unsent, nothing new is accepted and 0 is returned, so the
    // caller tries again later.
    if (!Flush()) return Lost ? -1 : 0;
    Pending = Telnet.Encode(std::string_view(reinterpret_cast<const char*>(data), size));
    Flush();
    // The whole block counts as written even if send took only part of it; the rest stays in
    // Pending, and WantsWrite reports that.
    return Lost ? -1 : long(size);
  }
  bool CarrierDetect() override { return !Lost && Telnet.Carrier(); }
  bool Apply(const LineSettings& settings) override {
    // The commands are empty until COM-PORT is agreed; the stored settings go out with the
    // agreement.
    Pending += Telnet.Settings(settings);
    Flush();
    return true;
  }
  int Descriptor() const override { return Fd; }
  bool WantsWrite() const override { return !Pending.empty(); }
  std::string Name() const override { return Label; }

private:
  long Fail() {
    Lost = true;
    return -1;
  }
  // Sends what is pending; true when nothing is left.
  bool Flush() {
    while (!Pending.empty()) {
      // MSG_NOSIGNAL makes a closed connection return an error instead of raising SIGPIPE.
      ssize_t n = send(Fd, Pending.data(), Pending.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n > 0) {
        Pending.erase(0, size_t(n));
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
      // A send that returns 0 or fails with a hard error means the line is lost.
      Lost = true;
      return false;
    }
    return true;
  }

  int Fd;
  std::string Label;
  TelnetClient Telnet;
  std::string Decoded, Pending;
  bool Lost = false;
};

// Connects to one address, giving up after timeoutMs; returns the socket, or -1 with the reason in
// err.
int ConnectWithin(const addrinfo* ai, int timeoutMs, int& err) {
  int fd = socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  if (connect(fd, ai->ai_addr, ai->ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      err = errno;
      close(fd);
      return -1;
    }
    // A non-blocking connect finishes when the socket becomes writable, and SO_ERROR then tells
    // whether it succeeded.
    pollfd p{fd, POLLOUT, 0};
    int r = poll(&p, 1, timeoutMs);
    int soerr = 0;
    socklen_t len = sizeof soerr;
    if (r <= 0) {
      err = r == 0 ? ETIMEDOUT : errno;
      close(fd);
      return -1;
    }
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &soerr, &len);
    if (soerr != 0) {
      err = soerr;
      close(fd);
      return -1;
    }
  }
  int one = 1;
  // Turns off Nagle's delay so that small writes, such as single keystrokes, leave at once.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

} // namespace

std::unique_ptr<SerialLine> OpenTcpLine(const std::string& host, const std::string& port,
                                        std::string& error) {
  const std::string name = "tcp:" + host + ":" + port;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &list);
  if (rc != 0) {
    error = name + ": " + gai_strerror(rc);
    return nullptr;
  }
  int err = 0, fd = -1;
  // Each resolved address is tried in turn until one connects; if none does, err holds the reason
  // for the last one tried.
  for (addrinfo* ai = list; ai && fd < 0; ai = ai->ai_next)
    fd = ConnectWithin(ai, ConnectTimeoutMs, err);
  freeaddrinfo(list);
  if (fd < 0) {
    error = name + ": " + std::strerror(err);
    return nullptr;
  }
  return std::make_unique<TcpLine>(fd, name);
}

// "host:23" splits at the last colon; an IPv6 address goes in brackets, as in "[::1]:2323", which
// gives host "::1".
bool SplitHostPort(std::string_view text, std::string& host, std::string& port) {
  size_t colon;
  if (!text.empty() && text[0] == '[') {
    size_t close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':')
      return false;
    host = std::string(text.substr(1, close - 1));
    colon = close + 1;
  } else {
    colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    host = std::string(text.substr(0, colon));
  }
  port = std::string(text.substr(colon + 1));
  if (host.empty() || port.empty()) return false;
  for (char c : port)
    if (c < '0' || c > '9') return false;
  // The port must be 1 to 5 digits with a value from 1 to 65535, so "0" and "65536" are both
  // rejected.
  return port.size() <= 5 && std::stoul(port) >= 1 && std::stoul(port) <= 65535;
}
