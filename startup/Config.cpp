#include "startup/Config.h"

#include <cerrno>
#include <cstring>

#include "platform/Adapter.h"
#include "platform/Dos.h"
#include "startup/ParamsEditor.h"
#include "startup/StartupState.h"
#include "toolkit/TextUtil.h"

ConfigRecord Config;

namespace {

// The scramble constant. Files written with it are read with it: it must
// never change between versions.
constexpr uint8_t ScrambleKey = 0xD7;

bool GraphicsAdapterPresent() {
  return DetectGraphicsAdapter() != AdapterKind::None;
}

// The system's reason for a DOS error code, for the fatal stop.
int ErrnoForDosCode(int code) {
  switch (code) {
  case 2:
  case 3:
    return ENOENT;
  case 5:
    return EACCES;
  case 15:
    return ENODEV;
  default:
    return EIO;
  }
}

void FillDefaults() {
  std::memset(static_cast<void*>(&Config), 0, sizeof Config);
  DefaultSettings();
}

// Writes Config as the file's one record, readable by its owner only (it
// holds the access code and password). Returns 0 or the system's reason.
int WriteSettingsFile() {
  errno = 0;
  int rc = ReplaceFileSafely(SettingsFileName, &Config, ConfigSize, true);
  if (rc == 0) return 0;
  return errno != 0 ? errno : ErrnoForDosCode(rc);
}

// DOS says only "access denied" for a folder that stands in the file's place.
int OpenFailure(int rc) {
  DosSearchRec found;
  if (rc == DosError::AccessDenied && FindFirst(SettingsFileName, 0x10, found) == 0 &&
      (found.Attr & 0x10) != 0)
    return EISDIR;
  return ErrnoForDosCode(rc);
}

std::string FatalText(int err) {
  std::string text = "cannot open or create the settings file " + SettingsFileName;
  std::string host = HostPath(SettingsFileName);
  if (!host.empty()) text += " (" + host + ")";
  return text + ": " + std::strerror(err);
}

} // namespace

std::string ScrambleText(std::string_view text) {
  std::string s = Trim(text);
  for (char& c : s)
    c = static_cast<char>(static_cast<uint8_t>(ScrambleKey - static_cast<uint8_t>(c)));
  return s;
}

std::string UnscrambleText(std::string_view text) {
  return ScrambleText(text);
}

void DefaultSettings() {
  Config.ComPort = 1;
  Config.Baud = 1200;
  Config.Parity = 'N';
  Config.DataBits = 8;
  Config.StopBits = 1;
  Config.LocalEcho = 0;
  Config.ModemInit = "~+++~~~ATE1 S7=60 S11=55 V1 X1 S0=0!~";
  Config.ModemHangup = "~~~+++~~~ATH0!~";
  Config.DialCommand = "ATD";
  Config.PulseTone = "T";
  Config.ServiceNumber = ScrambleText(DefaultServiceNumber);
  Config.PrinterPort = "1";
  Config.PrintAll = 0;
  Config.Graphics = GraphicsAdapterPresent() ? 1 : 0;
  Config.Version = ProgramVersion;
  Config.UseDecoder = 0;
  Config.AutoLogon = 0;
  Config.ScreenWidth = "80";
  Config.LinesPerPage = "22";
  Config.DecodedWx = 0;
  DecoderRequired = false;
}

bool LoadSettings(std::string& error) {
  FillDefaults();
  RemoveStaleReplacements(SettingsFileName); // left by a save that was killed
  DosFile file;
  int rc = file.Open(SettingsFileName, DosFile::ReadWrite);
  if (rc != 0) {
    // Only a missing file is created with the defaults; one that is there but
    // cannot be written (read-only, a folder) is never replaced behind the
    // pilot's back.
    int err = rc == 2 ? WriteSettingsFile() : OpenFailure(rc);
    if (err != 0) {
      error = FatalText(err);
      return false;
    }
  } else {
    file.LimitToOwner(); // the access code and password are in it
    uint8_t record[ConfigSize];
    int readError = 0;
    size_t got = file.ReadBlock(record, ConfigSize, &readError);
    file.Close();
    if (got == ConfigSize && readError == 0) {
      std::memcpy(static_cast<void*>(&Config), record, ConfigSize);
      SettingsLoaded = true;
    } else {
      // Too short to be ours: start again from the defaults, silently.
      FillDefaults();
      WriteSettingsFile();
    }
  }
  EgaVgaPresent = GraphicsAdapterPresent();
  return true;
}

bool SaveSettings() {
  return WriteSettingsFile() == 0;
}
