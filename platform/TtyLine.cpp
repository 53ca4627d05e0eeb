// A serial device as a COM port: raw termios, exclusive use, a lock file as
// other serial programs on Linux keep, carrier from the modem lines, and
// the device's settings put back on every way out.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/HostLines.h"

namespace {

// What the signal handlers may look at: each open device's descriptor,
// its settings as found, and its lock file.
struct SavedTty {
  volatile sig_atomic_t Fd = -1;
  termios Modes{};
  char LockPath[256] = {};
};
SavedTty Saved[8];

constexpr int ExitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
struct sigaction Previous[NSIG];

void RestoreAll() {
  for (SavedTty& s : Saved) {
    if (s.Fd < 0) continue;
    tcsetattr(s.Fd, TCSANOW, &s.Modes);
    if (s.LockPath[0]) unlink(s.LockPath);
  }
}

void OnSignal(int sig, siginfo_t* info, void* context) {
  RestoreAll();
  // Then whatever was there before: the terminal's own handler, or the
  // default action.
  const struct sigaction& old = Previous[sig];
  if (old.sa_flags & SA_SIGINFO) {
    if (old.sa_sigaction) return old.sa_sigaction(sig, info, context);
  } else if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN && old.sa_handler) {
    return old.sa_handler(sig);
  } else if (old.sa_handler == SIG_IGN) {
    return;
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

// Installed when the first device is opened, after the front-end's own, so
// that a signal restores the device and then goes on as before.
void InstallRestore() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(RestoreSerialDevices);
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_sigaction = OnSignal;
  sa.sa_flags = SA_SIGINFO;
  for (int sig : ExitSignals)
    sigaction(sig, &sa, &Previous[sig]);
}

SavedTty* Remember(int fd, const termios& modes, const std::string& lock) {
  for (SavedTty& s : Saved) {
    if (s.Fd >= 0) continue;
    s.Modes = modes;
    std::snprintf(s.LockPath, sizeof s.LockPath, "%s", lock.c_str());
    s.Fd = fd;
    return &s;
  }
  return nullptr;
}

speed_t SpeedCode(uint32_t speed) {
  switch (speed) {
  case 110:
    return B110;
  case 150:
    return B150;
  case 300:
    return B300;
  case 600:
    return B600;
  case 1200:
    return B1200;
  case 2400:
    return B2400;
  case 4800:
    return B4800;
  case 9600:
    return B9600;
  case 19200:
    return B19200;
  case 38400:
    return B38400;
  case 57600:
    return B57600;
  case 115200:
    return B115200;
  default:
    return B0;
  }
}

// UUCP-style lock: /run/lock/LCK..ttyS0 holding the owner's process id.
// A lock of a process that no longer runs is taken over. No writable lock
// folder means no lock (the exclusive open still protects the device).
bool TakeLock(const std::string& device, std::string& lockPath, std::string& error) {
  std::string base = device.substr(device.rfind('/') + 1);
  for (const char* dir : {"/run/lock", "/var/lock"}) {
    if (access(dir, W_OK) != 0) continue;
    std::string path = std::string(dir) + "/LCK.." + base;
    for (int attempt = 0; attempt < 2; ++attempt) {
      int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd >= 0) {
        char text[16];
        int n = std::snprintf(text, sizeof text, "%10d\n", int(getpid()));
        [[maybe_unused]] ssize_t w = write(fd, text, size_t(n));
        close(fd);
        lockPath = path;
        return true;
      }
      if (errno != EEXIST) break;
      char text[32] = {};
      int rfd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (rfd >= 0) {
        [[maybe_unused]] ssize_t r = read(rfd, text, sizeof text - 1);
        close(rfd);
      }
      long pid = std::strtol(text, nullptr, 10);
      if (pid > 0 && pid != getpid() && (kill(pid_t(pid), 0) == 0 || errno == EPERM)) {
        error = device + ": in use by process " + std::to_string(pid) + " (lock file " + path + ")";
        return false;
      }
      unlink(path.c_str()); // stale
    }
    return true;
  }
  return true;
}

class TtyLine : public SerialLine {
public:
  TtyLine(int fd, std::string path, SavedTty* saved) : Fd(fd), Path(std::move(path)), Slot(saved) {}
  ~TtyLine() override {
    if (Slot) {
      tcsetattr(Fd, TCSANOW, &Slot->Modes);
      if (Slot->LockPath[0]) unlink(Slot->LockPath);
      Slot->Fd = -1;
    }
    ioctl(Fd, TIOCNXCL);
    close(Fd);
  }
  long Read(uint8_t* out, size_t max) override {
    ssize_t n = read(Fd, out, max);
    if (n > 0) return n;
    if (n < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
    // Nothing read: either nothing waits, or the device hung up for good.
    pollfd p{Fd, POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return -1;
    return 0;
  }
  long Write(const uint8_t* data, size_t size) override {
    ssize_t n = write(Fd, data, size);
    if (n >= 0) return n;
    return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
  }
  bool CarrierDetect() override {
    int lines = 0;
    // A pseudo-terminal has no modem lines: carrier counts as present.
    if (ioctl(Fd, TIOCMGET, &lines) != 0) return errno == ENOTTY || errno == EINVAL;
    return (lines & TIOCM_CAR) != 0;
  }
  bool Apply(const LineSettings& s) override {
    termios t{};
    if (tcgetattr(Fd, &t) != 0 || !LineTermios(s, t)) return false;
    return tcsetattr(Fd, TCSANOW, &t) == 0;
  }
  int Descriptor() const override { return Fd; }
  bool WantsWrite() const override {
    int queued = 0;
    return ioctl(Fd, TIOCOUTQ, &queued) == 0 && queued > 0;
  }
  std::string Name() const override { return Path; }

private:
  int Fd;
  std::string Path;
  SavedTty* Slot;
};

std::string OpenFailure(const std::string& path, int err) {
  switch (err) {
  case ENOENT:
  case ENODEV:
  case ENXIO:
    return path + ": no such device";
  case EACCES:
  case EPERM:
    return path + ": permission denied (the user may need to be in the device's group, often "
                  "dialout)";
  case EBUSY:
    return path + ": in use by another program";
  default:
    return path + ": " + std::strerror(err);
  }
}

} // namespace

bool LineTermios(const LineSettings& s, termios& t) {
  speed_t code = SpeedCode(s.Speed);
  if (code == B0 || s.DataBits < 5 || s.DataBits > 8) return false;
  cfsetispeed(&t, code);
  cfsetospeed(&t, code);
  t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
  static constexpr tcflag_t Sizes[] = {CS5, CS6, CS7, CS8};
  t.c_cflag |= Sizes[s.DataBits - 5];
  switch (s.Parity) {
  case 'O':
    t.c_cflag |= PARENB | PARODD;
    break;
  case 'E':
    t.c_cflag |= PARENB;
    break;
  case 'M':
    t.c_cflag |= PARENB | PARODD | CMSPAR;
    break;
  case 'S':
    t.c_cflag |= PARENB | CMSPAR;
    break;
  default:
    break;
  }
  if (s.StopBits == 2) t.c_cflag |= CSTOPB;
  return true;
}

std::unique_ptr<SerialLine> OpenTtyLine(const std::string& path, std::string& error) {
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = OpenFailure(path, errno);
    return nullptr;
  }
  termios original{};
  if (!isatty(fd) || tcgetattr(fd, &original) != 0) {
    close(fd);
    error = path + ": not a serial device";
    return nullptr;
  }
  if (ioctl(fd, TIOCEXCL) != 0) {
    error = OpenFailure(path, errno);
    close(fd);
    return nullptr;
  }
  std::string lock;
  if (!TakeLock(path, lock, error)) {
    ioctl(fd, TIOCNXCL);
    close(fd);
    return nullptr;
  }
  InstallRestore();
  SavedTty* slot = Remember(fd, original, lock);

  termios t = original;
  cfmakeraw(&t);
  // The program does its own XON/XOFF; the modem lines are only read; DTR
  // stays up when the device is closed and reopened.
  t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
  t.c_cflag &= ~tcflag_t(CRTSCTS | HUPCL);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &t);
  return std::make_unique<TtyLine>(fd, path, slot);
}

void RestoreSerialDevices() {
  RestoreAll();
}
