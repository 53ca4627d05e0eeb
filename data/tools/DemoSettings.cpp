// Writes the settings file of the demo folder: the program's defaults, with
// the review running our weather decoder from the same folder, and, when
// given, the auto-logon with the credentials the simulated service accepts
// and a tail number for its decoded-weather option.
//
//   demo_settings FILE [ACCESS-CODE PASSWORD TAIL-NUMBER]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "startup/Config.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 5) {
    std::fprintf(stderr, "usage: demo_settings FILE [ACCESS-CODE PASSWORD TAIL-NUMBER]\n");
    return 1;
  }
  Config = ConfigRecord{};
  DefaultSettings();
  Config.UseDecoder = 1;
  Config.DecoderPath = "C:\\";
  Config.DecoderCommand = "WXDECODE VELTRANO.LOG VELTRANO.DEC";
  if (argc == 5) {
    Config.AutoLogon = 1;
    Config.AccessCode = ScrambleText(argv[2]);
    Config.Password = ScrambleText(argv[3]);
    Config.DecodedWx = 1;
    Config.TailNumber = ScrambleText(argv[4]);
  }
  // The file holds the (scrambled) password: its owner's alone.
  const int fd = open(argv[1], O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  const bool ok = write(fd, &Config, sizeof Config) == static_cast<ssize_t>(sizeof Config);
  return close(fd) == 0 && ok ? 0 : 1;
}
