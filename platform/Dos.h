#pragma once
// DOS services over host folders. Paths are DOS paths in CP437 ("C:\X\Y.Z",
// "Y.Z", "\KRL\SYSTEM\PRINTER.DEF"); names are matched without regard to case
// and created in the case the program spells. Results are DOS error codes
// (DosError below).
// Only the current drive keeps a current directory; a relative path on
// another drive starts at that drive's root.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// DOS error codes, as the services return them; 0 is success.
namespace DosError {
constexpr int None = 0, FileNotFound = 2, PathNotFound = 3, TooManyOpenFiles = 4, AccessDenied = 5,
              NotEnoughMemory = 8, InvalidFormat = 11, InvalidDrive = 15, CurrentDirectory = 16,
              NotSameDevice = 17, NoMoreFiles = 18, DiskRead = 100, DiskWrite = 101,
              FileNotOpen = 103;
} // namespace DosError

// The host path for a DOS path: drive mapped, components matched to existing
// names without regard to case, ".." never above the drive's root. Empty when
// the drive is not mapped.
std::string HostPath(std::string_view dosPath);

// Current drive and directory.
char CurrentDrive();
std::string GetCurrentDir();          // "C:\VELTRANO"
int ChangeDir(std::string_view path); // also changes drive when one is given
int MakeDir(std::string_view path);
int RemoveDir(std::string_view path);
int DeleteDosFile(std::string_view path);
int RenameDosFile(std::string_view from, std::string_view to);

// Packed DOS stamp: date in the high word ((year-1980)<<9 | month<<5 | day),
// time in the low word (hour<<11 | minute<<5 | second/2).
uint32_t PackDosTime(int year, int month, int day, int hour, int minute, int second);
void UnpackDosTime(uint32_t packed, int& year, int& month, int& day, int& hour, int& minute,
                   int& second);

// Find with wildcards ("*.PIC", "VELTRAN?.*") in the pattern's directory.
struct DosSearchRec {
  std::string Name; // as on disk
  uint32_t Size = 0;
  uint32_t Time = 0; // packed
  uint8_t Attr = 0;  // 0x10 directory
  // internal
  std::vector<std::string> Pending;
  std::string Dir;
  uint8_t WantAttr = 0;
};
int FindFirst(std::string_view pattern, uint8_t attr, DosSearchRec& rec);
int FindNext(DosSearchRec& rec);

// An open file, binary or device. LPT1, LPT2 and PRN open the printer devices
// of the host settings; NUL discards.
class DosFile {
public:
  // Replace writes a new file beside the one named, under a temporary name;
  // Close puts it in that file's place in one step (a link there is replaced,
  // not followed), so the file is always the old one or the new one. After a
  // failed write Close keeps the old file and removes the new.
  enum Mode { Read, Write /* create or truncate */, ReadWrite, Replace };
  DosFile(); // out of line: Impl is complete only in the .cpp
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  int Open(std::string_view dosPath, Mode mode); // DOS error code
  bool IsOpen() const;
  // Bytes read; sets *error (if given) to 100 on a read error.
  size_t ReadBlock(void* buf, size_t count, int* error = nullptr);
  int WriteBlock(const void* buf, size_t count); // 0 or 101 (short write counts as error)
  int Seek(uint64_t pos);
  uint64_t Size() const;
  uint64_t Position() const;
  int GetTime(uint32_t& packed) const;
  int SetTime(uint32_t packed); // applied now and kept through Close
  // Text output helpers (for printer and text files).
  int WriteText(std::string_view text);
  int WriteLine(std::string_view text); // text + CR LF
  // Marks the end of one printout on a printer device: a queued printer
  // submits what it holds as a job.
  void EndPrintout();
  // A file of this process's user that others may read becomes readable by
  // its owner only; another user's file is left as it is. DOS error code.
  int LimitToOwner();
  int Close();
  bool IsDevice() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Replaces a file whole: writes a temporary file in the same folder, flushes
// it to the disk and renames it over the old one, so a crash leaves either
// the old or the new file. ownerOnly gives mode 0600. DOS error code.
int ReplaceFileSafely(std::string_view dosPath, const void* data, size_t size, bool ownerOnly);
// Removes the temporary files that ReplaceFileSafely left beside dosPath when
// a run was killed while saving: only plain files of this process's user,
// not links, and only those at least StaleReplacementSeconds old, so that a
// save under way in another run keeps its own.
constexpr int StaleReplacementSeconds = 60;
void RemoveStaleReplacements(std::string_view dosPath);

// Reads a DOS text file line by line (CR LF, LF or CR end a line; Ctrl-Z ends
// the file). Returns false at the end. Like a Pascal string, a line keeps at
// most MaxLine characters; the rest of a longer line is skipped unread until
// the next line is asked for.
class DosTextReader {
public:
  static constexpr size_t MaxLine = 255;
  int Open(std::string_view dosPath);
  bool ReadLine(std::string& line);
  void Close();

private:
  bool More();
  void TakeLineEnd(char c);
  DosFile file_;
  std::string buf_;
  size_t pos_ = 0;
  bool eof_ = false;
  bool skipping_ = false; // the last line was cut short
};

// Runs a program with its command tail split at blanks into an argument
// vector (no shell). Returns the DOS error code of the execution itself
// (0 ran, 2 program not found, 5 not permitted, 8 could not start);
// the program's own exit code is in *exitCode.
// The program runs in the current directory's host folder with the terminal
// of the PC; 11 when the host cannot run its format.
int ExecProgram(std::string_view dosProgram, std::string_view commandTail, int* exitCode);

// Called just before a program starts and just after it ended, so the
// front-end can hand the terminal over and take it back.
void SetExecHooks(std::function<void()> before, std::function<void()> after);
