/*
 * Drives a SimModem from real descriptors in a single poll loop. Each pass advances the modem's
 * clock, writes carrier changes, moves the modem's output into a pending buffer and writes
 * whatever the descriptor accepts. It then sleeps until the modem's next timed event, input
 * arrives, or there is room to write. Bytes that are read go to Receive along with the time they
 * arrived.
 */
#include "sim/ModemLine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// How often a connected call's far end is asked for output, and how often
// a stop request is noticed.
constexpr int OnlinePollMs = 10;
constexpr int StopPollMs = 100;

void ReportCarrier(int fd, bool on) {
  if (fd < 0) return;
  const char c = on ? '1' : '0';
  // Retried only when interrupted; any other failure is ignored.
  while (write(fd, &c, 1) < 0 && errno == EINTR) {
  }
}

} // namespace

int RunModemLine(SimModem& modem, const ModemLineFds& fds, const std::atomic<bool>* stop) {
  bool carrier = modem.Carrier();
  ReportCarrier(fds.Carrier, carrier);
  std::string pending; // taken from the modem, not yet written
  uint8_t buf[4096];
  for (;;) {
    if (stop && stop->load()) return 0;
    const int64_t now = NowMs();
    modem.Advance(now);
    if (modem.Carrier() != carrier) {
      carrier = modem.Carrier();
      ReportCarrier(fds.Carrier, carrier);
    }
    // Pending never grows past one buffer, so while the descriptor is slow the modem is asked for
    // less output.
    if (pending.size() < sizeof buf) {
      size_t n = modem.Take(buf, sizeof buf - pending.size());
      pending.append(reinterpret_cast<char*>(buf), n);
    }
    if (!pending.empty()) {
      ssize_t n = write(fds.Out, pending.data(), pending.size());
      if (n > 0)
        pending.erase(0, static_cast<size_t>(n));
      else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        return 1;
    }

    int timeout = -1;
    const int64_t next = modem.NextEventMs();
    // A deadline that has already passed gives 0, so poll returns at once.
    if (next >= 0) timeout = static_cast<int>(std::max<int64_t>(0, next - now));
    if (modem.Online() && (timeout < 0 || timeout > OnlinePollMs)) timeout = OnlinePollMs;
    if (stop && (timeout < 0 || timeout > StopPollMs)) timeout = StopPollMs;
    pollfd p[2] = {{fds.In, POLLIN, 0}, {fds.Out, POLLOUT, 0}};
    // When one descriptor carries both ways, POLLOUT is added to the single entry instead of
    // polling the descriptor twice.
    const int count = pending.empty() ? 1 : (fds.In == fds.Out ? 1 : 2);
    if (!pending.empty() && fds.In == fds.Out) p[0].events |= POLLOUT;
    int r = poll(p, count, timeout);
    if (r < 0) {
      if (errno == EINTR) continue;
      return 1;
    }
    if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      ssize_t n = read(fds.In, buf, sizeof buf);
      if (n == 0) return 0; // the terminal closed the line
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return errno == ECONNRESET ? 0 : 1;
      }
      modem.Receive(buf, static_cast<size_t>(n), NowMs());
    }
  }
}
