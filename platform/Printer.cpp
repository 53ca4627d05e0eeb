// The printer devices LPT1 and LPT2: a file, a device, or the print queue.
#include "platform/Clock.h"
#include "platform/Dos.h"
#include "platform/DosInternal.h"
#include "platform/HostSettings.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dosimpl {

int OpenPrinter(const PrinterTarget& target, int& fd) {
  fd = -1;
  if (target.Type == PrinterTarget::Queue) return 0;
  // A printer file gathers printouts like paper; a device is never created.
  // A device that is not ready (a pipe nobody reads, say) is refused at
  // once instead of hanging the open.
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (target.Type == PrinterTarget::File) flags |= O_CREAT;
  fd = open(target.Where.c_str(), flags, 0666);
  if (fd < 0) {
    int err = errno;
    return ErrnoToDos(err, target.Type == PrinterTarget::File ? false : true);
  }
  // It stays non-blocking: a printer that stops taking data must not stop
  // the program (see WriteToPrinter).
  return 0;
}

int WriteToPrinter(int fd, const void* buf, size_t count, bool& stalled) {
  if (stalled) return DosError::DiskWrite;
  const char* p = static_cast<const char*>(buf);
  int64_t lastProgress = MonotonicMs();
  bool watching = false;
  int result = 0;
  while (count > 0) {
    const ssize_t n = write(fd, p, count);
    if (n > 0) {
      p += n;
      count -= static_cast<size_t>(n);
      lastProgress = MonotonicMs();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      result = DosError::DiskWrite;
      break;
    }
    // Full: wait for room while the keyboard is watched. Esc gives up the
    // printout; a printer that takes nothing for PrinterStallMs is out of
    // order until it is opened again.
    if (TakeKey(Key::Esc)) {
      result = DosError::DiskWrite;
      break;
    }
    if (MonotonicMs() - lastProgress >= PrinterStallMs) {
      stalled = true;
      result = DosError::DiskWrite;
      break;
    }
    if (!watching) {
      WatchDescriptor(fd, IdleWrite);
      watching = true;
    }
    KeyPressed();
    IdleUntil(lastProgress + PrinterStallMs);
  }
  if (watching) UnwatchDescriptor(fd);
  return result;
}

int SubmitToQueue(const std::string& queue, const std::string& data) {
  int in = memfd_create("veltran-printout", MFD_CLOEXEC);
  if (in < 0) return 101;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(in, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(in);
      return 101;
    }
    done += size_t(n);
  }
  lseek(in, 0, SEEK_SET);

  // lp reads the printout from its standard input; its chatter must not
  // reach the screen.
  std::vector<std::string> args = {"lp", "-s"};
  if (!queue.empty()) {
    args.push_back("-d");
    args.push_back(queue);
  }
  std::vector<char*> argv = ArgvOf(args);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  DefaultSignals(attr);
  pid_t pid;
  int rc = posix_spawnp(&pid, "lp", &fa, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  close(in);
  if (rc != 0) return 101;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return 101;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 101;
}

} // namespace dosimpl
