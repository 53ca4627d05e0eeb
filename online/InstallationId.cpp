/*
 * Reads the installation id once per run and caches it in Known. When the first line is missing,
 * unreadable or blank, a random id is made and saved. The result is always cut or padded to eight
 * characters.
 */
#include "online/InstallationId.h"

#include <random>

#include "platform/Dos.h"
#include "toolkit/TextUtil.h"

namespace {

std::string Known;

std::string NewId() {
  // Five digits, padded with zeros: 42 gives "VLT00042".
  std::random_device seed;
  std::uniform_int_distribution<int> digits(0, 99999);
  return "VLT" + PadLeft(std::to_string(digits(seed)), 5, '0');
}

} // namespace

std::string InstallationId() {
  if (!Known.empty()) return Known;
  DosTextReader reader;
  std::string line;
  // Trailing blanks are trimmed, so an all-blank first line counts as empty.
  if (reader.Open(InstallationIdFile) == 0 && reader.ReadLine(line)) line = TrimRight(line);
  reader.Close();
  if (line.empty()) {
    line = NewId();
    // When the file cannot be written the id holds for this run only.
    ReplaceFileSafely(InstallationIdFile, (line + "\r\n").data(), line.size() + 2, false);
  }
  Known = PadRight(line.substr(0, 8), 8, ' ');
  return Known;
}

void ResetInstallationId() {
  Known.clear();
}
