#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzTarget.h"
#include "platform/HostSettings.h"
#include "tests/support/Pc.h"
#include "tests/support/TempDrive.h"

namespace {
// Inputs come by the thousand a second: where the host has a memory file
// system the drive lives there, so their files cost no disk writes or syncs.
std::filesystem::path DriveParent() {
  if (::access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// The folder lives as long as the process and goes with it; each input
// empties it.
const TempDrive& Drive() {
  static const TempDrive drive(DriveParent());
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

bool AllFitBits(const void* data, size_t size, unsigned bits) {
  const auto* p = static_cast<const uint8_t*>(data);
  const uint8_t high = static_cast<uint8_t>(0xFF << bits);
  const uint64_t highs = high * 0x0101010101010101ull;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & highs) return false;
  }
  for (; i < size; ++i)
    if (p[i] & high) return false;
  return true;
}
