#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "sim/ModemLine.h"
#include "sim/ServiceListen.h"

int ServeModemCallers(int listenFd, const SimModemOptions& options) {
  // Children are never waited for: nothing is kept of a finished call.
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sa.sa_flags = SA_NOCLDWAIT;
  sigaction(SIGCHLD, &sa, nullptr);
  // Waiting for the next caller is all this process does.
  fcntl(listenFd, F_SETFL, fcntl(listenFd, F_GETFL) & ~O_NONBLOCK);
  for (;;) {
    int caller = accept(listenFd, nullptr, nullptr);
    if (caller < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return 1;
    }
    pid_t child = fork();
    if (child == 0) {
      close(listenFd);
      SimModem modem(options);
      _exit(RunModemLine(modem, ModemLineFds{caller, caller, -1}));
    }
    close(caller);
  }
}
