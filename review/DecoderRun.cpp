// Deciding whether to decode, and running the pilot's decoder.
#include "platform/Clock.h"
#include "platform/Dos.h"
#include "review/Review.h"
#include "toolkit/TextUtil.h"

namespace {

// Reads the file's packed DOS stamp; false when the file cannot be opened or its stamp cannot be
// read.
bool StampOf(std::string_view name, uint32_t& stamp) {
  DosFile f;
  if (f.Open(name, DosFile::Read) != 0) return false;
  return f.GetTime(stamp) == 0;
}

} // namespace

// The packed stamps compare as plain numbers. A log stamp 1 above the decoded file's counts as
// current; 2 above asks for decoding.
bool DecodingNeeded(std::string_view logName) {
  uint32_t logStamp = 0, decStamp = 0;
  // With no log there is nothing to decode.
  if (!StampOf(logName, logStamp)) return false;
  if (!StampOf(DecodedFileName, decStamp)) return true;
  // Stamps are in two-second steps; one step is still the same moment.
  return logStamp > decStamp && logStamp - decStamp > 1;
}

void SplitDecoderCommand(std::string_view command, std::string& program, std::string& params) {
  // Only the first blank splits: "DECODE.EXE /A /B" gives the program "DECODE.EXE" and the trimmed
  // params "/A /B".
  const size_t blank = command.find(' ');
  if (blank == std::string_view::npos) {
    program = command;
    params.clear();
    return;
  }
  program = command.substr(0, blank);
  params = Trim(command.substr(blank + 1));
}

int RunDecoder(std::string_view folder, std::string_view command) {
  // The directory is saved first so the return trip happens whatever the run gives back.
  const std::string home = GetCurrentDir();
  if (ChangeDir(Trim(folder)) != 0) return 3;
  std::string program, params;
  SplitDecoderCommand(command, program, params);
  int exitCode = 0; // the decoder's own verdict is not ours to judge
  // Only the run's DOS error is returned; the exit code is ignored.
  const int rc = ExecProgram(program, params, &exitCode);
  ChangeDir(home);
  return rc;
}

std::string DecoderErrorText(int code) {
  switch (code) {
  case 2:
    return "Decoder File Not Found";
  case 3:
    return "Decoder Path not Found";
  case 5:
    return "Access Denied";
  case 8:
    return "Not Enough Memory";
  case 10:
    return "Invalid Environment";
  case 11:
    return "Invalid Format";
  default:
    // The code is padded to 3 characters: 4 becomes "  4".
    return "Unknown Error (" + PadLeft(std::to_string(code), 3, ' ') + ") occured";
  }
}
