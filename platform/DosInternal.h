#pragma once
// Shared pieces of the DOS services; not for use outside platform/.
#include <cstdint>
#include <spawn.h>
#include <string>
#include <string_view>
#include <vector>

namespace dosimpl {

// A DOS path taken apart and matched against the drive's folder.
struct ResolvedPath {
  char Drive = 0;
  std::string Root;               // host folder of the drive
  std::vector<std::string> Parts; // components below the root, as found on disk
  bool ParentExists = false;      // every component but the last is a folder
  bool Exists = false;            // the last component exists too
  bool IsDir = false;             // and is a folder
  std::string LastSpelled;        // the last component as the program spelled it
  std::string Host() const;       // Root + "/" + Parts
  std::string DosDir() const;     // "\A\B" for the components
};

// 0, 3 (bad name) or 15 (drive not mapped).
int Resolve(std::string_view dosPath, ResolvedPath& out);

// Device a file name stands for: 0 none, 1 LPT1/PRN, 2 LPT2, -1 NUL.
int DeviceOf(std::string_view dosPath);

// DOS error code for a host errno after a failed open or directory call.
int ErrnoToDos(int err, bool parentExists);

// Case-insensitive equality of ASCII letters.
bool SameName(std::string_view a, std::string_view b);

// Local time of a host stamp as a packed DOS stamp, and back.
uint32_t PackHostTime(long seconds);
long UnpackToHostTime(uint32_t packed);

} // namespace dosimpl

struct PrinterTarget;

namespace dosimpl {

// Opens a printer's file or device for appending (fd -1 for a queue).
int OpenPrinter(const PrinterTarget& target, int& fd);
// Writes to an open printer without ever blocking the program: while the
// printer has no room the idle wait runs (keys are queued); Esc, or
// PrinterStallMs without progress, ends the write with DiskWrite, and a
// stalled printer (stalled set) fails at once from then on.
constexpr int PrinterStallMs = 10000;
int WriteToPrinter(int fd, const void* buf, size_t count, bool& stalled);
// Hands one printout to the print queue through lp. 0 or 101.
int SubmitToQueue(const std::string& queue, const std::string& data);
// Spawn attributes that give the child default signal handling and an
// empty signal mask, whatever the front-end set for itself.
void DefaultSignals(posix_spawnattr_t& attr);
// Null-terminated argv over args (which must outlive it).
std::vector<char*> ArgvOf(std::vector<std::string>& args);

} // namespace dosimpl
