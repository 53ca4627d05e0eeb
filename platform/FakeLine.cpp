/*
 * Implements the in-memory test line. Feed appends the far side's bytes to Incoming, and Read
 * drains them in order. Write keeps what fits in Room in Sent and passes those bytes to OnSent,
 * which is how MakeAnsweringModem's responder feeds replies back. Gone makes both reads and writes
 * fail. AttachFakeLine gives a new line to the kit and returns a reference to it.
 */
#include "platform/FakeLine.h"

#include <memory>

#include "platform/SerialKit.h"

void FakeLine::Feed(std::string_view bytes) {
  for (char c : bytes)
    Incoming.push_back(static_cast<uint8_t>(c));
}

long FakeLine::Read(uint8_t* out, size_t max) {
  if (Gone) return -1;
  size_t n = 0;
  while (n < max && !Incoming.empty()) {
    out[n++] = Incoming.front();
    Incoming.pop_front();
  }
  // Only calls that returned bytes are counted.
  if (n > 0) ++Reads;
  return static_cast<long>(n);
}

long FakeLine::Write(const uint8_t* data, size_t size) {
  if (Gone) return -1;
  // Takes at most Room bytes. SIZE_MAX means unlimited and is never reduced. With Room 3, a 5-byte
  // write takes 3 and leaves Room 0, so later writes take nothing.
  size_t n = size < Room ? size : Room;
  if (Room != SIZE_MAX) Room -= n;
  std::string_view taken(reinterpret_cast<const char*>(data), n);
  Sent.append(taken);
  if (n > 0 && OnSent) OnSent(*this, taken);
  return static_cast<long>(n);
}

bool FakeLine::Apply(const LineSettings& settings) {
  if (RefuseSettings) return false;
  Applied.push_back(settings);
  return true;
}

std::unique_ptr<FakeLine> MakeAnsweringModem() {
  auto line = std::make_unique<FakeLine>();
  // The captured command persists between writes, so a command split over several writes is
  // assembled until its carriage return. Characters beyond 255 are dropped.
  line->OnSent = [command = std::string()](FakeLine& fake, std::string_view bytes) mutable {
    for (char c : bytes) {
      if (c != '\r') {
        if (command.size() < 255) command += c;
        continue;
      }
      std::string upper;
      for (char k : command)
        upper += (k >= 'a' && k <= 'z') ? char(k - 'a' + 'A') : k;
      // A line containing "AT" gets OK, or NO CARRIER if it contains "ATD". Any other line gets no
      // reply.
      if (upper.find("AT") != std::string::npos)
        fake.Feed(upper.find("ATD") != std::string::npos ? "\r\nNO CARRIER\r\n" : "\r\nOK\r\n");
      command.clear();
    }
  };
  return line;
}

FakeLine& AttachFakeLine(uint16_t port) {
  auto line = std::make_unique<FakeLine>();
  // The reference is taken before ownership passes to the kit.
  FakeLine& fake = *line;
  KitAttachLine(port, std::move(line));
  return fake;
}
