// Open files and devices, the text reader and the safe replacement of a file.
#include "platform/Ascii.h"
#include "platform/Clock.h"
#include "platform/Dos.h"
#include "platform/DosInternal.h"
#include "platform/HostSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dosimpl;

struct DosFile::Impl {
  int Fd = -1;
  int Device = 0; // 0 file, 1 or 2 printer, -1 NUL
  bool Queued = false;
  std::string QueueName;
  std::string Held; // a queued printer's current printout
  bool Written = false;
  bool Stalled = false; // a printer that stopped taking data
  bool ReadOnly = false;
  bool KeepTime = false;
  uint32_t Time = 0;
  std::string Temp, Target; // Replace mode: the new file and its place
  bool Failed = false;      // a write went wrong
};

namespace {

bool WriteAll(int fd, const void* buf, size_t count) {
  const char* p = static_cast<const char*>(buf);
  while (count > 0) {
    ssize_t n = write(fd, p, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    count -= size_t(n);
  }
  return true;
}

bool SetStamp(int fd, uint32_t packed) {
  struct timespec ts[2];
  ts[0].tv_sec = 0;
  ts[0].tv_nsec = UTIME_OMIT;
  ts[1].tv_sec = UnpackToHostTime(packed);
  ts[1].tv_nsec = 0;
  return futimens(fd, ts) == 0;
}

// The temporary beside a file being replaced: "." NAME "." and six letters
// or digits.
std::string TemporaryPrefix(std::string_view name) {
  return "." + std::string(name) + ".";
}

// What a newly created file gets: read and write for all, less the umask.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Flushes a folder's entries to the disk after a rename in it.
void SyncFolder(const std::string& path) {
  int dfd = open(path.substr(0, path.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

// Like DOS, a file written gets the PC's date and time when it is closed,
// so files agree with the emulated clock.
uint32_t DosNow() {
  DosDate d = GetDate();
  DosTime t = GetTime();
  return PackDosTime(d.Year, d.Month, d.Day, t.Hour, t.Minute, t.Second);
}

} // namespace

DosFile::DosFile() = default;

DosFile::~DosFile() {
  Close();
}

bool DosFile::IsOpen() const {
  return impl_ != nullptr;
}

bool DosFile::IsDevice() const {
  return impl_ && impl_->Device != 0;
}

int DosFile::Open(std::string_view dosPath, Mode mode) {
  Close();
  auto im = std::make_unique<Impl>();
  im->Device = DeviceOf(dosPath);
  if (im->Device == -1) {
    impl_ = std::move(im);
    return 0;
  }
  if (im->Device > 0) {
    if (mode == Read) return DosError::AccessDenied;
    const PrinterTarget& target = HostSettings().Lpt[im->Device];
    if (int e = OpenPrinter(target, im->Fd)) return e;
    im->Queued = target.Type == PrinterTarget::Queue;
    im->QueueName = target.Where;
    impl_ = std::move(im);
    return 0;
  }
  ResolvedPath r;
  if (int e = Resolve(dosPath, r)) return e == DosError::InvalidDrive ? DosError::PathNotFound : e;
  if (r.Parts.empty() || !r.ParentExists)
    return r.Parts.empty() ? DosError::AccessDenied : DosError::PathNotFound;
  if (r.IsDir) return DosError::AccessDenied;
  if ((mode == Read || mode == ReadWrite) && !r.Exists) return DosError::FileNotFound;
  std::string host = r.Host();
  if (mode == Replace) {
    // Only a file or a link in the file's place is ever replaced.
    struct stat old {};
    const bool exists = lstat(host.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) return DosError::AccessDenied;
    std::string tmp =
        host.substr(0, host.rfind('/') + 1) + TemporaryPrefix(r.Parts.back()) + "XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return ErrnoToDos(errno, true);
    if (fchmod(fd, exists && S_ISREG(old.st_mode) ? old.st_mode & 07777 : NewFileMode()) != 0) {
      const int err = errno;
      close(fd);
      unlink(tmp.c_str());
      return ErrnoToDos(err, true);
    }
    im->Fd = fd;
    im->Written = true;
    im->Temp = std::move(tmp);
    im->Target = std::move(host);
    impl_ = std::move(im);
    return 0;
  }
  // Non-blocking only while opening: a pipe or device under a file's name
  // must not hang the open; it is refused below.
  const int common = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  int fd;
  if (mode == Read) {
    fd = open(host.c_str(), O_RDONLY | common);
  } else if (mode == ReadWrite) {
    fd = open(host.c_str(), O_RDWR | common);
  } else {
    // Not truncated before it is known to be a plain file.
    fd = open(host.c_str(), O_RDWR | O_CREAT | common, 0666);
    if (fd < 0 && errno == EACCES) fd = open(host.c_str(), O_WRONLY | common);
  }
  if (fd < 0) return ErrnoToDos(errno, true);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      (mode == Write && ftruncate(fd, 0) != 0)) {
    const int err = errno;
    close(fd);
    return S_ISREG(st.st_mode) ? ErrnoToDos(err, true) : DosError::AccessDenied;
  }
  im->Fd = fd;
  im->Written = mode == Write;
  im->ReadOnly = mode == Read;
  impl_ = std::move(im);
  return 0;
}

size_t DosFile::ReadBlock(void* buf, size_t count, int* error) {
  if (error) *error = 0;
  if (!impl_) {
    if (error) *error = DosError::FileNotOpen;
    return 0;
  }
  if (impl_->Fd < 0) return 0;
  char* p = static_cast<char*>(buf);
  size_t got = 0;
  while (got < count) {
    ssize_t n = read(impl_->Fd, p + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (error) *error = DosError::DiskRead;
      break;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  return got;
}

int DosFile::WriteBlock(const void* buf, size_t count) {
  if (!impl_) return DosError::FileNotOpen;
  if (impl_->Device == -1 || count == 0) return 0;
  if (impl_->Queued) {
    impl_->Held.append(static_cast<const char*>(buf), count);
    return 0;
  }
  // DOS refuses a write through a handle opened for reading.
  if (impl_->ReadOnly) return DosError::AccessDenied;
  if (impl_->Device > 0) return WriteToPrinter(impl_->Fd, buf, count, impl_->Stalled);
  impl_->Written = true;
  if (WriteAll(impl_->Fd, buf, count)) return 0;
  impl_->Failed = true;
  return DosError::DiskWrite;
}

int DosFile::Seek(uint64_t pos) {
  if (!impl_) return DosError::FileNotOpen;
  if (impl_->Device != 0) return 0;
  return lseek(impl_->Fd, off_t(pos), SEEK_SET) < 0 ? DosError::DiskRead : 0;
}

uint64_t DosFile::Size() const {
  if (!impl_) return 0;
  if (impl_->Queued) return impl_->Held.size();
  struct stat st;
  if (impl_->Fd < 0 || impl_->Device != 0 || fstat(impl_->Fd, &st) != 0) return 0;
  return uint64_t(st.st_size);
}

uint64_t DosFile::Position() const {
  if (!impl_ || impl_->Fd < 0 || impl_->Device != 0) return 0;
  off_t p = lseek(impl_->Fd, 0, SEEK_CUR);
  return p < 0 ? 0 : uint64_t(p);
}

int DosFile::GetTime(uint32_t& packed) const {
  if (!impl_) return DosError::FileNotOpen;
  struct stat st;
  if (impl_->Device != 0 || fstat(impl_->Fd, &st) != 0) {
    packed = DosNow(); // a device is always new
    return 0;
  }
  packed = PackHostTime(long(st.st_mtim.tv_sec));
  return 0;
}

int DosFile::SetTime(uint32_t packed) {
  if (!impl_) return DosError::FileNotOpen;
  if (impl_->Device != 0) return 0;
  impl_->KeepTime = true;
  impl_->Time = packed;
  return SetStamp(impl_->Fd, packed) ? 0 : DosError::AccessDenied;
}

int DosFile::WriteText(std::string_view text) {
  return WriteBlock(text.data(), text.size());
}

int DosFile::WriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  return WriteBlock(line.data(), line.size());
}

void DosFile::EndPrintout() {
  if (!impl_ || !impl_->Queued || impl_->Held.empty()) return;
  SubmitToQueue(impl_->QueueName, impl_->Held);
  impl_->Held.clear();
}

int DosFile::LimitToOwner() {
  if (!impl_) return DosError::FileNotOpen;
  if (impl_->Device != 0) return 0;
  struct stat st;
  if (fstat(impl_->Fd, &st) != 0) return DosError::AccessDenied;
  if (st.st_uid != geteuid() || (st.st_mode & 077) == 0) return 0;
  return fchmod(impl_->Fd, st.st_mode & 0700) == 0 ? 0 : DosError::AccessDenied;
}

int DosFile::Close() {
  if (!impl_) return DosError::FileNotOpen;
  int result = 0;
  if (impl_->Queued && !impl_->Held.empty()) result = SubmitToQueue(impl_->QueueName, impl_->Held);
  if (impl_->Fd >= 0) {
    // Writes after SetTime moved the stamp again; the set one is kept.
    if (impl_->KeepTime)
      SetStamp(impl_->Fd, impl_->Time);
    else if (impl_->Written)
      SetStamp(impl_->Fd, DosNow());
    // A replacement reaches the disk before it takes the old file's place.
    if (!impl_->Temp.empty() && (impl_->Failed || fsync(impl_->Fd) != 0))
      result = DosError::DiskWrite;
    if (close(impl_->Fd) != 0 && errno != EINTR && result == 0) result = DosError::DiskWrite;
  }
  if (!impl_->Temp.empty()) {
    if (result == 0 && rename(impl_->Temp.c_str(), impl_->Target.c_str()) != 0)
      result = ErrnoToDos(errno, true);
    if (result == 0)
      SyncFolder(impl_->Target);
    else
      unlink(impl_->Temp.c_str());
  }
  impl_.reset();
  return result;
}

int ReplaceFileSafely(std::string_view dosPath, const void* data, size_t size, bool ownerOnly) {
  if (DeviceOf(dosPath) != 0) return DosError::AccessDenied;
  ResolvedPath r;
  if (int e = Resolve(dosPath, r)) return e == DosError::InvalidDrive ? DosError::PathNotFound : e;
  if (r.Parts.empty() || r.IsDir) return DosError::AccessDenied;
  if (!r.ParentExists) return DosError::PathNotFound;
  std::string target = r.Host();
  std::string folder = target.substr(0, target.rfind('/'));
  std::string tmp = folder + "/" + TemporaryPrefix(r.Parts.back()) + "XXXXXX";
  int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return ErrnoToDos(errno, true);

  mode_t mode = 0600;
  struct stat st;
  if (!ownerOnly) {
    if (stat(target.c_str(), &st) == 0) {
      mode = st.st_mode & 07777;
    } else {
      mode = NewFileMode();
    }
  }
  bool ok =
      WriteAll(fd, data, size) && fchmod(fd, mode) == 0 && SetStamp(fd, DosNow()) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok || rename(tmp.c_str(), target.c_str()) != 0) {
    int err = errno;
    unlink(tmp.c_str());
    return ok ? ErrnoToDos(err, true) : DosError::DiskWrite;
  }
  SyncFolder(target);
  return 0;
}

void RemoveStaleReplacements(std::string_view dosPath) {
  ResolvedPath r;
  if (DeviceOf(dosPath) != 0 || Resolve(dosPath, r) != 0 || r.Parts.empty() || !r.ParentExists)
    return;
  std::string folder = r.Host();
  folder.resize(folder.rfind('/'));
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  const std::string prefix = TemporaryPrefix(r.LastSpelled);
  const time_t before = time(nullptr) - StaleReplacementSeconds;
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name.size() != prefix.size() + 6 || !SameName(name.substr(0, prefix.size()), prefix) ||
        !std::all_of(name.begin() + long(prefix.size()), name.end(), [](char c) {
          return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        }))
      continue;
    struct stat st;
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != geteuid() || st.st_mtime > before)
      continue;
    unlinkat(dirfd(d), e->d_name, 0);
  }
  closedir(d);
}

int DosTextReader::Open(std::string_view dosPath) {
  Close();
  return file_.Open(dosPath, DosFile::Read);
}

bool DosTextReader::More() {
  if (eof_) return false;
  buf_.erase(0, pos_);
  pos_ = 0;
  char chunk[4096];
  size_t n = file_.ReadBlock(chunk, sizeof chunk);
  if (n == 0) eof_ = true;
  buf_.append(chunk, n);
  return n > 0;
}

// Called with pos_ just past a CR or LF: a CR LF pair ends the line as one.
void DosTextReader::TakeLineEnd(char c) {
  if (c == '\r' && (pos_ < buf_.size() || More()) && buf_[pos_] == '\n') ++pos_;
}

bool DosTextReader::ReadLine(std::string& line) {
  line.clear();
  if (!file_.IsOpen()) return false;
  // The rest of an over-long line is looked for at the next line, never
  // kept: a reader that wants only the first line reads no further.
  while (skipping_) {
    size_t end = buf_.find_first_of("\r\n\x1A", pos_);
    if (end == std::string::npos) {
      pos_ = buf_.size();
      if (!More()) return false;
      continue;
    }
    pos_ = end;
    skipping_ = false;
    if (buf_[end] == Ascii::CtrlZ) break;
    TakeLineEnd(buf_[pos_++]);
  }
  bool started = false;
  for (;;) {
    if (pos_ >= buf_.size() && !More()) return started;
    char c = buf_[pos_];
    if (c == Ascii::CtrlZ) { // nothing after it counts
      eof_ = true;
      buf_.resize(pos_);
      return started;
    }
    if (line.size() == MaxLine && c != '\n' && c != '\r') {
      skipping_ = true;
      return true;
    }
    ++pos_;
    if (c == '\n' || c == '\r') {
      TakeLineEnd(c);
      return true;
    }
    started = true;
    line += c;
  }
}

void DosTextReader::Close() {
  file_.Close();
  buf_.clear();
  pos_ = 0;
  eof_ = false;
  skipping_ = false;
}
