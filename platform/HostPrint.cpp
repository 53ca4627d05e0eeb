/*
 * Runs host programs without a shell. A program is looked up on PATH and started with
 * posix_spawnp, with its standard input and outputs on /dev/null. It runs in the host folder of
 * the current DOS directory when that resolves to a folder, and the caller waits for it to finish.
 * Start failures become DOS error codes and the child's status becomes an exit code. Printing
 * first checks for lp and lpstat, then hands a PNG to lp with page options.
 */
#include "platform/HostPrint.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Dos.h"
#include "platform/DosInternal.h"

// Passed to the child so it inherits this process's environment.
extern char** environ;

namespace {

// Empty PATH entries are skipped rather than taken as the current folder. The loop runs once past
// the last colon, so the final entry is checked too.
bool OnPath(const char* name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

int Spawn(const std::string& program, std::vector<std::string> args, int* exitCode) {
  using namespace dosimpl;
  if (exitCode) *exitCode = 0;
  args.insert(args.begin(), program);
  std::vector<char*> argv = ArgvOf(args);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  ResolvedPath cwd;
  std::string folder;
  if (Resolve(GetCurrentDir(), cwd) == 0 && cwd.IsDir) {
    folder = cwd.Host();
    posix_spawn_file_actions_addchdir_np(&fa, folder.c_str());
  }
  posix_spawnattr_t attr;
  DefaultSignals(attr);
  pid_t pid;
  const int rc = posix_spawnp(&pid, program.c_str(), &fa, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  // ENOENT maps to 2, EACCES and EPERM to 5, and anything else to 8.
  if (rc != 0) return rc == ENOENT ? 2 : (rc == EACCES || rc == EPERM) ? 5 : 8;
  int status = 0;
  // Waits again whenever a signal interrupts waitpid.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal reports 128 plus the signal number.
  if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return 0;
}

} // namespace

bool HostPrintQueueAvailable() {
  if (!OnPath("lp") || !OnPath("lpstat")) return false;
  int code = 0;
  // A queue counts as available only when lpstat -d starts and exits with 0.
  return Spawn("lpstat", {"-d"}, &code) == 0 && code == 0;
}

int PrintImageFile(const std::string& hostPng, double widthIn, double heightIn) {
  std::vector<std::string> args = {"-s", "-o", "fit-to-page"};
  // Sizes outside 0..100 inches leave the page to the queue; 8.5 by 11 gives
  // media=Custom.8.50x11.00in.
  if (widthIn > 0 && heightIn > 0 && widthIn < 100 && heightIn < 100) {
    char media[64];
    std::snprintf(media, sizeof media, "media=Custom.%.2fx%.2fin", widthIn, heightIn);
    args.push_back("-o");
    args.push_back(media);
  }
  args.push_back(hostPng);
  int code = 0;
  const int rc = Spawn("lp", args, &code);
  // A start error passes through as its DOS code; lp exiting non-zero becomes 101.
  return rc != 0 ? rc : code == 0 ? 0 : 101;
}

int RunHostProgram(const std::string& program, const std::vector<std::string>& args,
                   int* exitCode) {
  return Spawn(program, args, exitCode);
}
