// A program as the far end of a COM port: its standard input and output
// are one end of a socket pair, its carrier reports come on a pipe.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/HostLines.h"

extern char** environ;

namespace {

class ExecLine : public SerialLine {
public:
  ExecLine(int fd, int carrierFd, pid_t pid, std::string name)
      : Fd(fd), CarrierFd(carrierFd), Pid(pid), Label(std::move(name)) {}
  // Closing both descriptors lets the program see end of file. It then gets 50 checks 2 ms apart,
  // about 100 ms in all, to exit before SIGTERM and a blocking waitpid reap it.
  ~ExecLine() override {
    close(Fd);
    if (CarrierFd >= 0) close(CarrierFd);
    // The program sees its line close; give it a moment, then end it.
    for (int i = 0; i < 50; ++i) {
      if (waitpid(Pid, nullptr, WNOHANG) == Pid) return;
      usleep(2000);
    }
    kill(Pid, SIGTERM);
    waitpid(Pid, nullptr, 0);
  }
  long Read(uint8_t* out, size_t max) override {
    // Never blocks: 0 means no data yet, and -1 means the line is gone.
    ssize_t n = recv(Fd, out, max, MSG_DONTWAIT);
    if (n > 0) return n;
    if (n == 0) return -1; // the program closed its end or ended
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
  }
  long Write(const uint8_t* data, size_t size) override {
    // MSG_NOSIGNAL turns a write to a closed peer into -1 instead of SIGPIPE. A partial count may
    // be returned.
    ssize_t n = send(Fd, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0) return n;
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
  }
  bool CarrierDetect() override {
    char buf[64];
    // Drains every report waiting on the non-blocking pipe, and the last '0' or '1' seen wins.
    // Other bytes are ignored, so "1\n0\n" leaves carrier off.
    while (CarrierFd >= 0) {
      ssize_t n = read(CarrierFd, buf, sizeof buf);
      if (n > 0) {
        for (ssize_t i = 0; i < n; ++i)
          if (buf[i] == '0' || buf[i] == '1') Carrier = buf[i] == '1';
        continue;
      }
      if (n == 0) {
        close(CarrierFd); // the program ended or closed its reports
        CarrierFd = -1;
        Carrier = false;
      }
      break;
    }
    // With nothing new on the pipe, the last known state is returned; it starts out on.
    return Carrier;
  }
  // Line settings have no meaning for a socket pair and are always accepted.
  bool Apply(const LineSettings&) override { return true; }
  int Descriptor() const override { return Fd; }
  std::string Name() const override { return Label; }

private:
  int Fd;
  int CarrierFd;
  pid_t Pid;
  std::string Label;
  bool Carrier = true;
};

} // namespace

std::unique_ptr<SerialLine> OpenExecLine(const std::vector<std::string>& argv, std::string& error) {
  if (argv.empty()) {
    error = "exec: names no program";
    return nullptr;
  }
  int sv[2];
  // Both ends are close-on-exec; the dup2 actions give the child copies without the flag.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
    error = std::string("exec: no socket pair: ") + std::strerror(errno);
    return nullptr;
  }
  int carrier[2];
  if (pipe2(carrier, O_CLOEXEC) != 0) {
    error = std::string("exec: no pipe: ") + std::strerror(errno);
    close(sv[0]);
    close(sv[1]);
    return nullptr;
  }
  // Only the parent's read end is non-blocking, for CarrierDetect; the program's write end stays
  // blocking.
  fcntl(carrier[0], F_SETFL, O_NONBLOCK);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child's standard input and output are both sv[1], while standard error stays the parent's.
  posix_spawn_file_actions_adddup2(&fa, sv[1], 0);
  posix_spawn_file_actions_adddup2(&fa, sv[1], 1);
  posix_spawn_file_actions_adddup2(&fa, carrier[1], ExecCarrierFd);
  // The program's own default signal handling, not the terminal's.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  // With a process group of its own, signals sent from the keyboard to the terminal's group do not
  // reach the program.
  posix_spawnattr_setpgroup(&attr, 0); // keyboard signals are the program's, not its
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "VELTRAN_CARRIER_FD=", 19) != 0) env.emplace_back(*e);
  env.push_back("VELTRAN_CARRIER_FD=" + std::to_string(ExecCarrierFd));
  std::vector<char*> envp, args;
  for (auto& s : env)
    envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (auto& s : argCopy)
    args.push_back(s.data());
  args.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawnp searches PATH when the program name has no slash.
  int rc = posix_spawnp(&pid, args[0], &fa, &attr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  // The parent closes the child's ends at once, so the program's exit shows up as end of file on
  // sv[0] and carrier[0].
  close(sv[1]);
  close(carrier[1]);
  if (rc != 0) {
    error = "exec:" + argv[0] + ": " + std::strerror(rc);
    close(sv[0]);
    close(carrier[0]);
    return nullptr;
  }
  std::string name = "exec:";
  for (size_t i = 0; i < argv.size(); ++i)
    name += (i ? " " : "") + argv[i];
  return std::make_unique<ExecLine>(sv[0], carrier[0], pid, name);
}

std::unique_ptr<SerialLine> OpenSimLine(std::string& error) {
  char self[4096];
  // readlink does not terminate the text, so one byte is held back for the zero written next.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    error = "sim: cannot find the folder of the running program";
    return nullptr;
  }
  self[n] = 0;
  std::string dir(self);
  dir = dir.substr(0, dir.rfind('/'));
  // Built beside veltran, or in the build tree's sim folder.
  for (const std::string& candidate : {dir + "/veltran-sim", dir + "/../sim/veltran-sim"}) {
    if (access(candidate.c_str(), X_OK) == 0) return OpenExecLine({candidate}, error);
  }
  error = "sim: no veltran-sim beside " + std::string(self);
  return nullptr;
}

// Splits as ExecProgram splits a command tail: spaces and tabs only, no quoting, and runs of
// blanks give no empty words.
std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
      ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t')
      ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}
