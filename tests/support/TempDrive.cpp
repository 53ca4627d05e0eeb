/*
 * Makes a uniquely named folder under a parent with mkdtemp and keeps its canonical path. Every
 * other member resolves slash-separated relative names against that path. The destructor removes
 * the folder and everything in it.
 */
#include "tests/support/TempDrive.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/HostSettings.h"

TempDrive::TempDrive() : TempDrive(std::filesystem::temp_directory_path()) {}

TempDrive::TempDrive(const std::filesystem::path& parent) {
  std::string pattern = (parent / "veltran-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, which is why it writes into the string's own buffer.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("cannot make a temporary drive");
    std::abort();
  }
  // The real path, as the host gives it back (getcwd, realpath).
  RootPath = std::filesystem::canonical(pattern);
}

TempDrive::~TempDrive() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(RootPath, ec);
}

std::string TempDrive::Host(std::string_view rel) const {
  return rel.empty() ? RootPath.string() : (RootPath / rel).string();
}

void TempDrive::MapDrive(char letter, std::string_view rel) const {
  const std::string folder = Host(rel);
  std::filesystem::create_directories(folder);
  HostSettingsRecord& host = HostSettings();
  host.Drives[letter] = folder;
  // Only C: also becomes the current drive, at its root. Other letters are just mapped.
  if (letter == 'C') {
    host.CurrentDrive = 'C';
    host.CurrentDir.assign(1, '\\');
  }
}

void TempDrive::Put(std::string_view rel, std::string_view bytes) const {
  const std::filesystem::path path = Host(rel);
  std::filesystem::create_directories(path.parent_path());
  // An existing file is truncated, so Put replaces its bytes rather than adding to them.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDrive::Get(std::string_view rel) const {
  std::ifstream in(Host(rel), std::ios::binary);
  // A missing or unreadable file leaves the stream failed, and the result is empty.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TempDrive::Exists(std::string_view rel) const {
  std::error_code ec;
  return std::filesystem::exists(Host(rel), ec);
}

void TempDrive::Clear() const {
  std::error_code ec;
  // Errors are swallowed, so a folder that cannot be listed is left as it is.
  for (const auto& entry : std::filesystem::directory_iterator(RootPath, ec))
    std::filesystem::remove_all(entry.path(), ec);
}
