// Drive letters, backslash paths and the directory calls over host folders.
#include "platform/Dos.h"
#include "platform/DosInternal.h"
#include "platform/HostSettings.h"

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dosimpl {

namespace {

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool IsSep(char c) {
  return c == '\\' || c == '/';
}

// stat follows symbolic links, so a link to a folder counts as a folder here.
bool IsFolder(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Resolve rejects a path holding any of these bytes with PathNotFound. The drive colon has already
// been removed by then.
bool BadNameByte(unsigned char c) {
  return c < 0x20 || c == '*' || c == '?' || c == ':' || c == '<' || c == '>' || c == '|' ||
         c == '"';
}

// The entry of folder dir that is name without regard to case; an exact
// match wins, then the smallest of the others, so the choice is stable.
bool FindEntry(const std::string& dir, const std::string& name, std::string& found) {
  struct stat st;
  // First tries the name exactly as spelled. If that entry exists, the spelling is kept even when
  // a differently cased twin also exists.
  if (lstat((dir + "/" + name).c_str(), &st) == 0) {
    found = name;
    return true;
  }
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  bool any = false;
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    // Among several case variants, such as "readme" and "Readme", the byte-wise smallest wins.
    // That is "Readme", since capitals sort first.
    if (SameName(n, name) && (!any || n < found)) {
      found = std::string(n);
      any = true;
    }
  }
  closedir(d);
  return any;
}

} // namespace

// Only ASCII letters are folded, and the sizes must agree. So "abc" and "ABC" are the same, but
// "ab" and "abc" are not.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

std::string ResolvedPath::Host() const {
  std::string h = Root;
  for (const auto& p : Parts)
    h += "/" + p;
  return h;
}

std::string ResolvedPath::DosDir() const {
  // A drive root is a single backslash. Otherwise each component gets a leading backslash, with no
  // trailing one: {"A","B"} gives "\A\B".
  if (Parts.empty()) return "\\";
  std::string d;
  for (const auto& p : Parts)
    d += "\\" + p;
  return d;
}

int Resolve(std::string_view dosPath, ResolvedPath& out) {
  // Cleared first, so after any error return the caller sees a default ResolvedPath.
  out = ResolvedPath{};
  auto& hs = HostSettings();
  std::string_view rest = dosPath;
  char drive = hs.CurrentDrive;
  // An "X:" prefix picks the drive; without one, the current drive is used.
  if (rest.size() >= 2 && rest[1] == ':') {
    char c = Upper(rest[0]);
    if (c < 'A' || c > 'Z') return DosError::InvalidDrive;
    drive = c;
    rest.remove_prefix(2);
  }
  for (unsigned char c : rest)
    if (BadNameByte(c)) return DosError::PathNotFound;
  auto it = hs.Drives.find(drive);
  // The drive must be mapped to a non-empty host folder, or the result is InvalidDrive.
  if (it == hs.Drives.end() || it->second.empty()) return DosError::InvalidDrive;
  out.Drive = drive;
  out.Root = it->second;
  // Trailing slashes of the root are dropped, but a root of "/" is kept as it is.
  while (out.Root.size() > 1 && out.Root.back() == '/')
    out.Root.pop_back();

  // Components, taken lexically: ".." stops at the root.
  std::vector<std::string> parts;
  auto addAll = [&parts](std::string_view path) -> bool {
    size_t i = 0;
    // The test uses "<=" so that the piece after the last separator is taken too. Empty pieces
    // from doubled separators are skipped. For example, "A\\..\B" leaves just ["B"].
    while (i <= path.size()) {
      size_t j = i;
      while (j < path.size() && !IsSep(path[j]))
        ++j;
      std::string_view p = path.substr(i, j - i);
      if (p == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!p.empty() && p != ".") {
        // A component made only of dots, such as "...", makes the whole path invalid.
        if (p.find_first_not_of('.') == std::string_view::npos) return false;
        parts.emplace_back(p);
      }
      i = j + 1;
    }
    return true;
  };
  // A relative path on the current drive continues from CurrentDir. A relative path on another
  // drive, or any path starting with a separator, begins at that drive's root.
  if (!(rest.size() > 0 && IsSep(rest[0])) && drive == hs.CurrentDrive) addAll(hs.CurrentDir);
  if (!addAll(rest)) return DosError::PathNotFound;

  // Taken before the on-disk spelling replaces the component, so RenameDosFile can apply the case
  // the program asked for.
  out.LastSpelled = parts.empty() ? std::string() : parts.back();
  std::string dir = out.Root;
  out.ParentExists = IsFolder(dir);
  // With no components the path is the drive root, which exists exactly when the root folder does.
  out.Exists = out.IsDir = out.ParentExists;
  for (size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    std::string found;
    // Each component is looked up without regard to case in the folder built so far, and on a hit
    // it takes the spelling found on disk. Once ParentExists is false, no further lookups are
    // made.
    if (out.ParentExists && FindEntry(dir, parts[i], found)) {
      parts[i] = found;
      dir += "/" + found;
      if (last) {
        out.Exists = true;
        out.IsDir = IsFolder(dir);
      } else if (!IsFolder(dir)) {
        // An existing middle component that is a file leaves everything below it unreachable.
        out.ParentExists = false;
      }
    } else {
      // A missing component is appended as spelled, so Host() still names the place to create. For
      // "\NEW\F.TXT" with NEW absent, both ParentExists and Exists end up false.
      dir += "/" + parts[i];
      if (!last) out.ParentExists = false;
      out.Exists = out.IsDir = false;
    }
  }
  out.Parts = std::move(parts);
  return 0;
}

int DeviceOf(std::string_view dosPath) {
  size_t cut = dosPath.find_last_of("\\/:");
  std::string_view name = cut == std::string_view::npos ? dosPath : dosPath.substr(cut + 1);
  if (name.empty() && cut != std::string_view::npos && dosPath[cut] == ':') {
    // "LPT1:" ends with the colon: the name is what stands before it.
    std::string_view head = dosPath.substr(0, cut);
    size_t c2 = head.find_last_of("\\/:");
    name = c2 == std::string_view::npos ? head : head.substr(c2 + 1);
  }
  // The extension is dropped and trailing spaces are trimmed, so "lpt1.txt" and "PRN  " both name
  // a device, whatever folder precedes them.
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ')
    name.remove_suffix(1);
  if (SameName(name, "LPT1") || SameName(name, "PRN")) return 1;
  if (SameName(name, "LPT2")) return 2;
  if (SameName(name, "NUL")) return -1;
  return 0;
}

int ErrnoToDos(int err, bool parentExists) {
  switch (err) {
  case ENOENT:
    // ENOENT becomes FileNotFound only when the caller says the folder exists; otherwise it is
    // PathNotFound.
    return parentExists ? DosError::FileNotFound : DosError::PathNotFound;
  case ENOTDIR:
  case ENAMETOOLONG:
  case ELOOP:
    return DosError::PathNotFound;
  case EMFILE:
  case ENFILE:
    return DosError::TooManyOpenFiles;
  case ENOMEM:
    return DosError::NotEnoughMemory;
  case ENOSPC:
  case EFBIG:
  case EDQUOT:
    return DosError::DiskWrite;
  default:
    // Any other errno, for example EACCES, EPERM or EEXIST, becomes AccessDenied.
    return DosError::AccessDenied;
  }
}

uint32_t PackHostTime(long seconds) {
  time_t t = seconds;
  struct tm tm {};
  // Times before 1980, or times localtime_r cannot convert, clamp to the earliest DOS stamp. Times
  // after 2107 clamp to the latest, where 58 is the largest even second.
  if (!localtime_r(&t, &tm) || tm.tm_year + 1900 < 1980) return PackDosTime(1980, 1, 1, 0, 0, 0);
  if (tm.tm_year + 1900 > 2107) return PackDosTime(2107, 12, 31, 23, 59, 58);
  return PackDosTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     tm.tm_sec);
}

long UnpackToHostTime(uint32_t packed) {
  struct tm tm {};
  UnpackDosTime(packed, tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  // -1 lets mktime decide daylight saving from the local zone.
  tm.tm_isdst = -1;
  return long(mktime(&tm));
}

} // namespace dosimpl

using namespace dosimpl;

std::string HostPath(std::string_view dosPath) {
  ResolvedPath r;
  // Gives an empty string only for a bad name or drive. A path that resolves is returned even when
  // nothing exists there.
  if (Resolve(dosPath, r) != 0) return {};
  return r.Host();
}

char CurrentDrive() {
  return HostSettings().CurrentDrive;
}

std::string GetCurrentDir() {
  auto& hs = HostSettings();
  std::string d = std::string(1, hs.CurrentDrive) + ":";
  // The whole result is upper-cased, so drive C with "\Src" reads "C:\SRC".
  d += hs.CurrentDir.empty() ? std::string("\\") : hs.CurrentDir;
  for (char& c : d)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return d;
}

int ChangeDir(std::string_view path) {
  if (path.empty()) return DosError::PathNotFound;
  ResolvedPath r;
  // An invalid drive is passed through here, whereas DeleteDosFile and RenameDosFile turn it into
  // PathNotFound.
  if (int e = Resolve(path, r)) return e;
  if (!r.Exists || !r.IsDir) return DosError::PathNotFound;
  auto& hs = HostSettings();
  hs.CurrentDrive = r.Drive;
  // DosDir uses the on-disk spellings, so changing to "\src" on a folder named "Src" stores
  // "\Src".
  hs.CurrentDir = r.DosDir();
  return 0;
}

int MakeDir(std::string_view path) {
  ResolvedPath r;
  if (int e = Resolve(path, r)) return e;
  // Neither a drive root nor a device name can be made into a folder.
  if (r.Parts.empty() || DeviceOf(path) != 0) return DosError::AccessDenied;
  if (!r.ParentExists) return DosError::PathNotFound;
  if (r.Exists) return DosError::AccessDenied;
  if (mkdir(r.Host().c_str(), 0777) != 0) return ErrnoToDos(errno, true);
  return 0;
}

int RemoveDir(std::string_view path) {
  ResolvedPath r;
  if (int e = Resolve(path, r)) return e;
  if (r.Parts.empty()) return DosError::AccessDenied;
  if (!r.Exists || !r.IsDir) return DosError::PathNotFound;
  // The current directory, or one above it, stays.
  auto& hs = HostSettings();
  std::string mine = r.DosDir();
  const std::string& cur = hs.CurrentDir;
  // Refuses when the current folder is this one or lies below it. With CurrentDir "\A\B", removing
  // "\A" matches the prefix and the next byte is a backslash, so it is refused. Removing "\A" with
  // CurrentDir "\AB" goes ahead.
  if (r.Drive == hs.CurrentDrive && SameName(cur.substr(0, mine.size()), mine) &&
      (cur.size() == mine.size() || cur[mine.size()] == '\\'))
    return DosError::CurrentDirectory;
  if (rmdir(r.Host().c_str()) != 0) return ErrnoToDos(errno, true);
  return 0;
}

int DeleteDosFile(std::string_view path) {
  // Device names are refused before the path is resolved.
  if (DeviceOf(path) != 0) return DosError::AccessDenied;
  ResolvedPath r;
  if (int e = Resolve(path, r)) return e == DosError::InvalidDrive ? DosError::PathNotFound : e;
  if (r.Parts.empty()) return DosError::AccessDenied;
  if (!r.ParentExists) return DosError::PathNotFound;
  if (!r.Exists) return DosError::FileNotFound;
  if (r.IsDir) return DosError::AccessDenied;
  if (unlink(r.Host().c_str()) != 0) return ErrnoToDos(errno, true);
  return 0;
}

int RenameDosFile(std::string_view from, std::string_view to) {
  if (DeviceOf(from) != 0 || DeviceOf(to) != 0) return DosError::AccessDenied;
  ResolvedPath a, b;
  if (int e = Resolve(from, a)) return e == DosError::InvalidDrive ? DosError::PathNotFound : e;
  if (int e = Resolve(to, b)) return e == DosError::InvalidDrive ? DosError::PathNotFound : e;
  // The drive check comes after both paths resolve, so a bad name on either side is reported
  // first.
  if (a.Drive != b.Drive) return DosError::NotSameDevice;
  if (a.Parts.empty() || b.Parts.empty()) return DosError::AccessDenied;
  if (!a.ParentExists) return DosError::PathNotFound;
  if (!a.Exists) return DosError::FileNotFound;
  if (!b.ParentExists) return DosError::PathNotFound;
  std::string target = b.Host();
  if (b.Exists) {
    // Only a change of case of the same entry may land on an existing name.
    if (target != a.Host()) return DosError::AccessDenied;
    b.Parts.back() = b.LastSpelled;
    target = b.Host();
  }
  if (rename(a.Host().c_str(), target.c_str()) != 0) return ErrnoToDos(errno, true);
  return 0;
}

uint32_t PackDosTime(int year, int month, int day, int hour, int minute, int second) {
  // The date sits in the high 16 bits: 7 bits of years since 1980, 4 of month and 5 of day. For
  // example, 1990-03-15 gives 10<<9 | 3<<5 | 15 = 5231. The time sits in the low 16 bits as 5 bits
  // of hour, 6 of minute and 5 of two-second units.
  uint32_t date = uint32_t(((year - 1980) & 0x7F) << 9 | (month & 0x0F) << 5 | (day & 0x1F));
  uint32_t time = uint32_t((hour & 0x1F) << 11 | (minute & 0x3F) << 5 | ((second / 2) & 0x1F));
  return date << 16 | time;
}

void UnpackDosTime(uint32_t packed, int& year, int& month, int& day, int& hour, int& minute,
                   int& second) {
  uint32_t date = packed >> 16, time = packed & 0xFFFF;
  year = int(date >> 9) + 1980;
  month = int(date >> 5 & 0x0F);
  day = int(date & 0x1F);
  hour = int(time >> 11);
  minute = int(time >> 5 & 0x3F);
  // Seconds come back even, so a stamp packed at 13 seconds unpacks as 12.
  second = int(time & 0x1F) * 2;
}
