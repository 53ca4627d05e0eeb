// Writes the demo folder's settings file: the defaults with the auto-logon
// on, the credentials the simulated service accepts and a tail number for
// the decoded-weather option. An existing file is left alone.
//
//   veltran-demo-settings FILE ACCESS-CODE PASSWORD TAIL-NUMBER
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "startup/Config.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: veltran-demo-settings FILE ACCESS-CODE PASSWORD TAIL-NUMBER\n");
    return 2;
  }
  Config = ConfigRecord{};
  DefaultSettings();
  Config.AutoLogon = 1;
  Config.AccessCode = ScrambleText(argv[2]);
  Config.Password = ScrambleText(argv[3]);
  Config.DecodedWx = 1;
  Config.TailNumber = ScrambleText(argv[4]);
  // It holds a password: readable by its owner only, like the program's own.
  int fd = open(argv[1], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) return 0;
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  bool ok = write(fd, &Config, sizeof Config) == static_cast<ssize_t>(sizeof Config);
  ok = close(fd) == 0 && ok;
  if (!ok) std::perror(argv[1]);
  return ok ? 0 : 1;
}
