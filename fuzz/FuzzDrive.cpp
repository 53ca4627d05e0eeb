#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "platform/Headless.h"
#include "platform/HostSettings.h"

namespace {

// The folder lives as long as the process and goes with it.
struct TempDrive {
  TempDrive() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltran-fuzz-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) FuzzFail("cannot make a temporary drive");
    Path = pattern;
  }
  ~TempDrive() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::filesystem::path Path;
};

} // namespace

std::filesystem::path FuzzDrive() {
  static const TempDrive drive;
  return drive.Path;
}

void FreshPcWithDrive() {
  const std::filesystem::path dir = FuzzDrive();
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    std::filesystem::remove_all(entry.path());
  ResetPc();
  ResetHostSettings();
  HostSettingsRecord& host = HostSettings();
  host.Drives['C'] = dir.string();
  host.CurrentDrive = 'C';
  host.CurrentDir.assign(1, '\\');
  host.Lpt[1] = PrinterTarget{PrinterTarget::File, (dir / "LPT1.PRN").string()};
  host.Lpt[2] = PrinterTarget{PrinterTarget::File, (dir / "LPT2.PRN").string()};
}

void PutDriveFile(const char* name, std::string_view bytes) {
  std::ofstream out(FuzzDrive() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) FuzzFail("cannot write the input file");
}

std::uintmax_t DriveFileSize(const char* name) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(FuzzDrive() / name, ec);
  return ec ? 0 : size;
}

void FuzzFail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}
