// The settings file of any bytes: loading never fails on a writable drive,
// every text in it reads within its bounds, and the file is whole after.
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "startup/Config.h"
#include "startup/StartupState.h"

namespace {

// Reads every text the way the program does, so their length bytes are tried.
size_t TouchTexts() {
  const ConfigRecord& c = Config;
  size_t n = c.ModemInit.Str().size() + c.ModemHangup.Str().size() + c.DialCommand.Str().size() +
             c.PulseTone.Str().size() + c.DialPrefix.Str().size() + c.Reserved.Str().size() +
             c.DialSuffix.Str().size() + c.PrinterPort.Str().size() + c.Version.Str().size() +
             c.DecoderPath.Str().size() + c.DecoderCommand.Str().size() +
             c.ScreenWidth.Str().size() + c.LinesPerPage.Str().size();
  n += UnscrambleText(c.ServiceNumber.Str()).size() + UnscrambleText(c.AccessCode.Str()).size() +
       UnscrambleText(c.Password.Str()).size() + UnscrambleText(c.TailNumber.Str()).size();
  return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  FreshPcWithDrive();
  ResetStartupState();
  PutDriveFile(SettingsFileName.c_str(), in);

  std::memset(static_cast<void*>(&Config), 0, sizeof Config);
  std::string error;
  if (!LoadSettings(error)) FuzzFail("settings load failed on a writable drive");
  if (!error.empty()) FuzzFail("settings load gave an error yet succeeded");
  if (SettingsLoaded != (size >= ConfigSize)) FuzzFail("loaded flag wrong for the file's length");
  if (DriveFileSize(SettingsFileName.c_str()) < ConfigSize)
    FuzzFail("settings file short after load");
  if (TouchTexts() > 17 * 255) FuzzFail("a text past its field");

  if (!SaveSettings()) FuzzFail("settings save failed");
  if (DriveFileSize(SettingsFileName.c_str()) < ConfigSize)
    FuzzFail("settings file short after save");
  ResetStartupState();
  return 0;
}
