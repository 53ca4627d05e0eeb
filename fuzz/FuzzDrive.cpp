#include <cstdio>
#include <cstdlib>

#include "FuzzTarget.h"
#include "platform/HostSettings.h"
#include "tests/support/Pc.h"
#include "tests/support/TempDrive.h"

namespace {
// The folder lives as long as the process and goes with it.
const TempDrive& Drive() {
  static const TempDrive drive;
  return drive;
}
} // namespace

std::filesystem::path FuzzDrive() {
  return Drive().Root();
}

void FreshPcWithDrive() {
  Drive().Clear();
  ResetPc();
  ResetHostSettings();
  Drive().MapDrive('C');
  HostSettingsRecord& host = HostSettings();
  host.Lpt[1] = PrinterTarget{PrinterTarget::File, Drive().Host("LPT1.PRN")};
  host.Lpt[2] = PrinterTarget{PrinterTarget::File, Drive().Host("LPT2.PRN")};
}

void PutDriveFile(const char* name, std::string_view bytes) {
  Drive().Put(name, bytes);
  if (!Drive().Exists(name)) FuzzFail("cannot write the input file");
}

std::uintmax_t DriveFileSize(const char* name) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(Drive().Host(name), ec);
  return ec ? 0 : size;
}

void FuzzFail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}
