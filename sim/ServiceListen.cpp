/*
 * Serves TCP callers from one thread with poll, each accepted socket paired with a session made by
 * the factory. Bytes read from a caller go to its session, except XOFF and XON, which become a
 * hold flag. The session's output is taken into a per-caller Unsent buffer and written as the
 * socket accepts it. Each loop pass asks idle callers for output before polling, so output a
 * session holds back is retried every 10 ms while the line was active within BusyMs, else every
 * 100 ms. A caller whose socket ends or fails, or whose session hung up with nothing unsent, is
 * closed and dropped at the end of the pass.
 */
#include "sim/ServiceListen.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "platform/Ascii.h"

namespace {

// One connected socket and its session; Fd set to -1 marks it for removal at the end of the pass,
// and Unsent holds bytes already taken from the session that the socket has not yet accepted.
struct Caller {
  int Fd = -1;
  std::unique_ptr<SimPeer> Session;
  bool Held = false; // XOFF received
  std::vector<uint8_t> Unsent;
  int64_t LastActive = 0; // ms of the last byte either way
};

// A session may hold output back for a while (the service's pause before
// the logon, the real-time pace): it is asked often while the line is busy.
constexpr int64_t BusyMs = 2000;

int64_t NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Accept failures are ignored and the next poll tries again. TCP_NODELAY stops single typed
// characters and short prompts from being held back. The session is told it is connected at speed
// 0.
void Accept(int listenFd, std::vector<Caller>& callers, const CallerFactory& make) {
  int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  Caller c;
  c.Fd = fd;
  c.Session = make();
  c.Session->Connected(0);
  c.LastActive = NowMs();
  callers.push_back(std::move(c));
}

// False when the caller has gone.
bool ReadFrom(Caller& c) {
  uint8_t buf[4096];
  ssize_t n = read(c.Fd, buf, sizeof buf);
  if (n == 0) return false;
  // EAGAIN and EINTR mean nothing to read yet; any other error ends the caller.
  if (n < 0) return errno == EAGAIN || errno == EINTR;
  c.LastActive = NowMs();
  std::vector<uint8_t> data;
  // For example 'A', XOFF, 'B' leaves Held true and passes "AB" in one call.
  for (ssize_t i = 0; i < n; ++i) {
    if (buf[i] == Ascii::Xoff)
      c.Held = true;
    else if (buf[i] == Ascii::Xon)
      c.Held = false;
    else
      data.push_back(buf[i]);
  }
  if (!data.empty()) c.Session->Received(data.data(), data.size());
  return true;
}

// False when the caller has gone.
bool WriteTo(Caller& c) {
  // The session is asked for more only once the last chunk is fully sent and the caller is not
  // holding output, so at most 4096 bytes wait in Unsent.
  if (c.Unsent.empty() && !c.Held) {
    uint8_t buf[4096];
    size_t n = c.Session->Take(buf, sizeof buf);
    c.Unsent.assign(buf, buf + n);
    if (n > 0) c.LastActive = NowMs();
  }
  if (c.Unsent.empty()) return true;
  ssize_t n = send(c.Fd, c.Unsent.data(), c.Unsent.size(), MSG_NOSIGNAL);
  if (n < 0) return errno == EAGAIN || errno == EINTR;
  // A partial send keeps the rest at the front of Unsent for the next POLLOUT.
  c.Unsent.erase(c.Unsent.begin(), c.Unsent.begin() + n);
  return true;
}

} // namespace

// The bind or listen errno is saved across close so the caller sees it.
int ListenOn(uint16_t port, bool anyAddress) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(anyAddress ? INADDR_ANY : INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
    int e = errno;
    close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

int ServeCallers(int listenFd, const CallerFactory& make, const volatile bool* stop) {
  std::vector<Caller> callers;
  while (!*stop) {
    // Slot 0 is the listener and slot i+1 is callers[i]. Callers accepted later in this pass come
    // after fds was built, so the i + 1 < fds.size() test skips them until the next pass.
    std::vector<pollfd> fds{{listenFd, POLLIN, 0}};
    bool waiting = false; // a session with output it holds back for now
    for (Caller& c : callers) {
      short events = POLLIN;
      if (!c.Unsent.empty()) events |= POLLOUT;
      if (c.Unsent.empty() && !c.Held) {
        // ask for output now; what the session holds back is asked again soon
        if (!WriteTo(c)) c.Session.reset();
        if (!c.Unsent.empty()) events |= POLLOUT;
        waiting = waiting || NowMs() - c.LastActive < BusyMs;
      }
      fds.push_back({c.Fd, events, 0});
    }
    int ready = poll(fds.data(), fds.size(), waiting ? 10 : 100);
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) Accept(listenFd, callers, make);
    for (size_t i = 0; i + 1 < fds.size(); ++i) {
      Caller& c = callers[i];
      bool alive = c.Session != nullptr;
      if (alive && (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR))) alive = ReadFrom(c);
      if (alive && (fds[i + 1].revents & POLLOUT)) alive = WriteTo(c);
      // A hung-up session stays until Unsent is empty, so its last text reaches the caller.
      if (alive && c.Session->HungUp() && c.Unsent.empty()) alive = false;
      if (!alive) {
        close(c.Fd);
        c.Fd = -1;
      }
    }
    std::erase_if(callers, [](const Caller& c) { return c.Fd < 0; });
  }
  for (Caller& c : callers)
    close(c.Fd);
  // 1 only when the loop ended on a poll error with stop still unset.
  return *stop ? 0 : 1;
}
