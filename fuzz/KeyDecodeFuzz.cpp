// Any bytes a terminal sends decode to whole PC key codes, never hang and
// never leave anything held after a flush, however the reads split them.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTarget.h"
#include "platform/KeyDecode.h"

namespace {

// Every 0 starts an extended key and must be followed by its scan code.
void CheckPairs(const std::vector<uint8_t>& out) {
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i] == 0 && ++i >= out.size()) FuzzFail("extended key without its scan code");
}

void LoadTable(KeyDecoder& d, std::string_view in) {
  d.AddSequence("\x1B[[A", TermKey::F1, 0);
  d.AddSequence("\x1BOP", TermKey::F1, 0);
  d.AddSequence("\x1B[1;5F", TermKey::End, ModCtrl);
  d.AddSequence("\x1B[Z", TermKey::BackTab, 0);
  // A sequence of the input's own making, as a strange terminal might give.
  if (in.size() >= 3 && (in[0] & 1)) {
    const size_t len = 2 + static_cast<uint8_t>(in[1]) % 6;
    d.AddSequence("\x1B" + std::string(in.substr(2, len)), TermKey::PgDn, ModShift);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::vector<uint8_t> whole = DecodeKeys(in);
  CheckPairs(whole);

  // The same bytes in reads of 1 to 16 bytes, as a slow line delivers them.
  KeyDecoder d;
  LoadTable(d, in);
  std::vector<uint8_t> out;
  size_t pos = 0, step = 0;
  while (pos < in.size()) {
    const size_t n = 1 + static_cast<uint8_t>(in[step++ % in.size()]) % 16;
    d.Feed(in.substr(pos, n), out);
    pos += std::min(n, in.size() - pos);
  }
  d.Flush(out);
  if (d.Pending()) FuzzFail("bytes still held after a flush");
  CheckPairs(out);

  // A flush after every read: each pause long enough to end a sequence.
  KeyDecoder eager;
  out.clear();
  for (size_t i = 0; i < in.size(); i += 7) {
    eager.Feed(in.substr(i, 7), out);
    eager.Flush(out);
    if (eager.Pending()) FuzzFail("bytes still held after a flush");
  }
  CheckPairs(out);
  return 0;
}
