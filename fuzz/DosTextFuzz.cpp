// A text file of any bytes reads back as the lines the DOS rules give: CR LF,
// LF or CR end a line, Ctrl-Z ends the file, a line keeps 255 characters.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTarget.h"
#include "platform/Dos.h"

namespace {

std::vector<std::string> ExpectedLines(std::string_view in) {
  std::vector<std::string> lines;
  std::string line;
  bool started = false;
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '\x1A') break;
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
      started = false;
      continue;
    }
    started = true;
    if (line.size() < DosTextReader::MaxLine) line += c;
  }
  if (started) lines.push_back(line);
  return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  FreshPcWithDrive();
  PutDriveFile("INPUT.TXT", in);

  DosTextReader reader;
  if (reader.Open("C:\\INPUT.TXT") != 0) FuzzFail("cannot open the input file");
  std::vector<std::string> got;
  std::string line;
  while (reader.ReadLine(line)) {
    if (line.size() > DosTextReader::MaxLine) FuzzFail("line longer than 255");
    got.push_back(line);
    if (got.size() > size + 1) FuzzFail("more lines than bytes");
  }
  if (reader.ReadLine(line) || !line.empty()) FuzzFail("a line after the end");
  reader.Close();
  if (got != ExpectedLines(in)) FuzzFail("lines differ from the DOS reading");
  return 0;
}
