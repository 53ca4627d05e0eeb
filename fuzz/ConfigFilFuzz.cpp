// Screen start-up with a CONFIG.FIL of any bytes: it picks a text mode the
// PC has and leaves the built-in windows filled.
#include <string_view>

#include "FuzzTarget.h"
#include "platform/Console.h"
#include "platform/TextScreen.h"
#include "toolkit/Windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  FreshPcWithDrive();
  PutDriveFile("CONFIG.FIL", in);
  if (size > 0 && (data[0] & 0x80)) SetTextMode(7); // a monochrome adapter keeps mode 7
  const uint8_t startMode = CurrentTextMode();
  InitScreen();
  const uint8_t mode = CurrentTextMode();
  if (mode != 2 && mode != 3 && mode != 7) FuzzFail("text mode the PC lacks");
  if (startMode == 7 && mode != 7) FuzzFail("monochrome adapter left mode 7");
  if (Console().DirectVideo != DirectVideo) FuzzFail("console and screen disagree on direct video");
  if (ViewerWindow.Width == 0 || ErrorWindow.Title.empty()) FuzzFail("built-in windows not filled");
  return 0;
}
