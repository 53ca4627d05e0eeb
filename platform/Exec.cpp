// DOS program execution: a host program run with an argument vector, never
// through a shell.
#include "platform/Dos.h"
#include "platform/DosInternal.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Function-local statics, so they exist before SetExecHooks is first called. An empty function
// means no hook.
std::function<void()>& BeforeHook() {
  static std::function<void()> hook;
  return hook;
}
std::function<void()>& AfterHook() {
  static std::function<void()> hook;
  return hook;
}

int SpawnErrorToDos(int err) {
  switch (err) {
  case ENOENT:
    return DosError::FileNotFound;
  case EACCES:
  case EPERM:
  case EISDIR:
    return DosError::AccessDenied;
  case ENOEXEC:
    return DosError::InvalidFormat;
  default:
    // Any other spawn failure is reported as NotEnoughMemory.
    return DosError::NotEnoughMemory;
  }
}

} // namespace

namespace dosimpl {

void DefaultSignals(posix_spawnattr_t& attr) {
  // Initialises attr, so the caller must later pass it to posix_spawnattr_destroy, as ExecProgram
  // does.
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

// The pointers point into the strings of args, so args must not be resized or destroyed while the
// result is in use.
std::vector<char*> ArgvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

} // namespace dosimpl

using namespace dosimpl;

void SetExecHooks(std::function<void()> before, std::function<void()> after) {
  BeforeHook() = std::move(before);
  AfterHook() = std::move(after);
}

int ExecProgram(std::string_view dosProgram, std::string_view commandTail, int* exitCode) {
  if (exitCode) *exitCode = 0;
  if (dosProgram.empty()) return DosError::FileNotFound;
  if (DeviceOf(dosProgram) != 0) return DosError::AccessDenied;
  ResolvedPath prog;
  if (Resolve(dosProgram, prog) != 0 || !prog.ParentExists) return DosError::PathNotFound;
  if (!prog.Exists) return DosError::FileNotFound;
  if (prog.IsDir) return DosError::AccessDenied;
  std::string path = prog.Host();
  // Requires execute permission on the host file, so a plain data file gives AccessDenied rather
  // than a spawn error.
  if (access(path.c_str(), X_OK) != 0) return DosError::AccessDenied;

  ResolvedPath cwd;
  // The child is started in the host folder of the current DOS directory.
  if (Resolve(GetCurrentDir(), cwd) != 0 || !cwd.IsDir) return DosError::PathNotFound;

  std::vector<std::string> args = {path};
  size_t i = 0;
  // Splits the tail on spaces and tabs only, with no quoting: "a "b c"" gives the three words a,
  // "b and c".
  while (i < commandTail.size()) {
    while (i < commandTail.size() && (commandTail[i] == ' ' || commandTail[i] == '\t'))
      ++i;
    size_t j = i;
    while (j < commandTail.size() && commandTail[j] != ' ' && commandTail[j] != '\t')
      ++j;
    if (j > i) args.emplace_back(commandTail.substr(i, j - i));
    i = j;
  }
  std::vector<char*> argv = ArgvOf(args);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  std::string folder = cwd.Host();
  posix_spawn_file_actions_addchdir_np(&fa, folder.c_str());
  posix_spawnattr_t attr;
  DefaultSignals(attr);

  // Like DOS, Ctrl-C while the program runs is the program's business.
  struct sigaction ignore {
  }, oldInt, oldQuit;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // SIGINT and SIGQUIT are ignored here only while the child runs and are restored afterwards. The
  // child still gets default handling through DefaultSignals.
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  // The before hook runs just ahead of the spawn. The after hook runs once the wait is over,
  // whether or not the spawn succeeded.
  if (BeforeHook()) BeforeHook()();

  pid_t pid;
  int rc = posix_spawn(&pid, path.c_str(), &fa, &attr, argv.data(), environ);
  int status = 0;
  // The wait is restarted when a signal interrupts it.
  if (rc == 0)
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

  if (AfterHook()) AfterHook()();
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return SpawnErrorToDos(rc);
  // A child ended by a signal reports 128 plus the signal number, so SIGTERM (15) gives 143. On
  // any error return, exitCode stays 0.
  if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return 0;
}
