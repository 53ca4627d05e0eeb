// A TCP serial server's bytes, split anyhow: the telnet client never gives
// more data than it was sent, and its answers are whole telnet commands.
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "platform/Telnet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  TelnetClient whole, pieces;
  std::string data1, reply1, data2, reply2;
  whole.Receive(in, data1, reply1);
  size_t pos = 0, step = 0;
  while (pos < in.size()) {
    const size_t n = 1 + static_cast<uint8_t>(in[step++ % in.size()]) % 9;
    pieces.Receive(in.substr(pos, n), data2, reply2);
    pos += n;
  }
  if (data1.size() > size) FuzzFail("more data out than in");
  if (data1 != data2 || reply1 != reply2) FuzzFail("the split changed what was decoded");
  if (!reply1.empty() && static_cast<uint8_t>(reply1[0]) != TelnetCode::Iac)
    FuzzFail("an answer that is no telnet command");
  const std::string encoded = whole.Encode(data1);
  if (encoded.size() < data1.size()) FuzzFail("encoding lost bytes");
  return 0;
}
