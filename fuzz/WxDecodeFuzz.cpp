// The weather decoder on any bytes: it must come back, end every line with
// CR LF and write no line over 76 characters.
#include <string_view>

#include "FuzzTarget.h"
#include "wxdecode/WxDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string out = wx::DecodeLog(in);
  size_t start = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\n') {
      if (i == 0 || out[i - 1] != '\r') FuzzFail("line feed without carriage return");
      if (i - 1 - start > wx::LineWidth) FuzzFail("line over 76 characters");
      start = i + 1;
    } else if (out[i] == '\r' && (i + 1 >= out.size() || out[i + 1] != '\n')) {
      FuzzFail("carriage return without line feed");
    }
  }
  if (start != out.size()) FuzzFail("last line without its end");
  // Also each report read alone, as the whole input.
  for (const std::string& p : wx::ReadReport(in))
    for (const std::string& l : wx::Wrap(p, 2, 4))
      if (l.size() > wx::LineWidth) FuzzFail("wrapped line over 76 characters");
  return 0;
}
