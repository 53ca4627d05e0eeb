// The online terminal on a line that says anything: the handshake, the
// auto-logon and the capture log fed arbitrary received bytes, with keys the
// input picks, maps on or off. The terminal must end on Esc, and the log must
// hold its header, lines of at most 80 characters, its footer and one Ctrl-Z.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "online/CaptureLog.h"
#include "online/InstallationId.h"
#include "online/Macros.h"
#include "online/Online.h"
#include "online/SerialPort.h"
#include "platform/FakeLine.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "startup/Config.h"
#include "startup/StartupState.h"
#include "tests/support/Pc.h"
#include "toolkit/Windows.h"

namespace {

// Keys the input may pick; F1 (the help viewer) is left out.
constexpr uint8_t Extended[] = {Scan::F7, Scan::AltT, Scan::AltA, Scan::Up, Scan::F10};

void CheckLog() {
  std::ifstream in(FuzzDrive() / "VELTRANO.LOG", std::ios::binary);
  std::string log((std::istreambuf_iterator<char>(in)), {});
  const std::string footer = CaptureFooter() + "\r\n\x1A";
  if (log.size() < footer.size() || log.compare(0, 21, std::string(21, '-')) != 0)
    FuzzFail("log without its header");
  if (log.compare(log.size() - footer.size(), footer.size(), footer) != 0)
    FuzzFail("log without its footer");
  if (std::count(log.begin(), log.end(), '\x1A') != 1) FuzzFail("more than one Ctrl-Z");
  size_t start = 0;
  for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
    if (end - start > 80) FuzzFail("a captured line longer than 80");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  FreshPcWithDrive();
  // The handshake waits ten seconds and the Esc comes thirty later: whole
  // waits in a turn, not a hundredth at a time.
  SetVirtualTurnsToDeadline(true);
  SetStuckLimit(100000);
  SetStuckHandler([] { FuzzFail("the terminal did not end on Esc"); });
  ResetStartupState();
  ResetInstallationId();
  Config = ConfigRecord{};
  DefaultSettings();
  SetTimeStampBase(TimeStampBase::Month);
  InitScreen();
  InitSerialLayer();
  for (MacroKey& m : MacroTable)
    m = MacroKey{};
  MacroTable[0].Key = Scan::AltT;
  MacroTable[0].Text = "N12345";

  const uint8_t flags = data[0];
  Config.Graphics = flags & 1;
  Config.AutoLogon = (flags >> 1) & 1;
  Config.DecodedWx = (flags >> 2) & 1;
  Config.PrintAll = (flags >> 3) & 1;
  Config.AccessCode = ScrambleText("DEMO1991");
  Config.Password = ScrambleText("WEATHER");
  Config.TailNumber = ScrambleText("N1");
  PutDriveFile("VELTRANO.ID", "VLT00001\r\n");
  PrinterFile.Open("NUL", DosFile::Write);

  FakeLine& line = AttachFakeLine(1);
  // all of it in the queue at once, or a part at a time as from a host line
  line.Instant = (flags & 32) == 0;
  OpenPort(1, 2400, 'N', 8, 1);
  // The ACK first unless the input says otherwise; then the bytes.
  if ((flags & 16) == 0) line.Feed("\x06");
  std::string_view received(reinterpret_cast<const char*>(data + 2), size - 2);
  line.Feed(received);
  // A few keys, then Esc a while later.
  for (int i = 0; i < (data[1] & 7); ++i) {
    const uint8_t pick = data[1] >> 3;
    if (pick & 1)
      ScriptKeyAfter(30, 0, Extended[(pick + i) % (sizeof Extended)]);
    else
      ScriptKeyAfter(30, static_cast<uint8_t>('A' + (pick + i) % 26));
  }
  ScriptKeyAfter(3000, 27);

  if (OpenCaptureLog() != LogOpenResult::Opened) FuzzFail("log not opened");
  DrawStatusLine(false, false);
  RunTerminal();
  CloseCaptureLog();
  PrinterFile.Close();
  CheckLog();
  SetStuckHandler(nullptr);
  return 0;
}
