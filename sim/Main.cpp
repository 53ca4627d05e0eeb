// veltran-sim: a Hayes-compatible modem on a line, for veltran and its tests.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/ModemLine.h"
#include "sim/Service.h"
#include "sim/ServiceListen.h"

namespace {

// Printed only when --help is among the command-line arguments; the value ranges it states match
// the checks in Apply.
const char* const Usage =
    "Usage: veltran-sim [--fd N] [--connect SPEED] [--ignore-lines N] [--answer-ms MS]\n"
    "                   [--carrier-fd N] [--fast]\n"
    "       veltran-sim --listen PORT [--no-modem] [--any-address] [--fast] [...]\n"
    "\n"
    "A Hayes-compatible modem. Its line is standard input and output, or the\n"
    "socket on descriptor N (--fd). veltran starts it for a COM port set to\n"
    "\"sim\" (or exec:PATH/veltran-sim ARGS).\n"
    "\n"
    "  --fd N            the line is descriptor N, both ways\n"
    "  --connect SPEED   CONNECT speed for the service's number: 1200 (default),\n"
    "                    2400, 4800, 9600, or 0 for a bare CONNECT\n"
    "  --ignore-lines N  the first N command lines get no echo and no answer\n"
    "                    (2: the modem answers only the third initialisation)\n"
    "  --answer-ms MS    time from the end of the number to the answer (1000)\n"
    "  --carrier-fd N    write '1' when carrier rises, '0' when it drops;\n"
    "                    default: the descriptor in VELTRAN_CARRIER_FD\n"
    "  --fast            the service sends as fast as the line takes, not at\n"
    "                    the speed of the connection\n"
    "  --listen PORT     take callers on a TCP port of the loopback (of every\n"
    "                    address with --any-address), each with a modem and a\n"
    "                    service of its own, for tcp:HOST:PORT or a terminal\n"
    "                    program (carrier is the connection itself)\n"
    "  --no-modem        with --listen: callers reach the service directly\n"
    "  --help, --version\n"
    "\n"
    "Options may also come in the environment variable VELTRAN_SIM (the command\n"
    "line wins). Numbers dialled (digits only, prefix and suffix allowed):\n"
    "  ...555-0100  the service: CONNECT at the --connect speed\n"
    "  ...555-0101  BUSY            ...555-0102  NO ANSWER\n"
    "  ...555-0103  NO CARRIER      ...555-0112/0124/0148/0196  CONNECT 1200..9600\n"
    "  ...555-0199  bare CONNECT    ...555-0114/0120/0133/0157  CONNECT 14400,\n"
    "                               12000, 33600/ARQ, 57600\n"
    "  anything else: NO CARRIER. BUSY and NO ANSWER need X3 or X4 (else NO CARRIER).\n";

// Accepts only a whole decimal number within [low, high] with nothing after it: "12x" and "" fail
// because end stops short of the terminator, and "70000" fails the port range; out is left
// unchanged on failure.
bool ParseCount(const char* text, long low, long high, long& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || v < low || v > high) return false;
  out = v;
  return true;
}

// ListenPort stays -1 unless --listen is given, and that value chooses between listening and a
// single line in main.
struct Settings {
  SimModemOptions Modem;
  ModemLineFds Fds;
  bool Fast = false;
  long ListenPort = -1;
  bool AnyAddress = false;
  bool NoModem = false;
};

// Applies one list of words; false with a message on a bad one.
bool Apply(const std::vector<std::string>& words, Settings& s, std::string& error) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // Both are handled in main before any option is applied, so here they are only skipped, even
    // when they come from VELTRAN_SIM.
    if (w == "--help" || w == "--version") continue;
    // These three flags take no value; every other option consumes the next word, so "--fd --fast"
    // reads "--fast" as the descriptor and fails as a bad value.
    if (w == "--fast" || w == "--any-address" || w == "--no-modem") {
      (w == "--fast" ? s.Fast : w == "--no-modem" ? s.NoModem : s.AnyAddress) = true;
      continue;
    }
    // A last word that is not a flag is either unknown or an option missing its value; both get
    // this message.
    if (i + 1 >= words.size()) {
      error = w + ": unknown option or missing value";
      return false;
    }
    const char* value = words[++i].c_str();
    long v = 0;
    bool ok = true;
    if (w == "--fd") {
      ok = ParseCount(value, 0, 1 << 20, v);
      s.Fds.In = s.Fds.Out = static_cast<int>(v);
    } else if (w == "--carrier-fd") {
      ok = ParseCount(value, -1, 1 << 20, v);
      s.Fds.Carrier = static_cast<int>(v);
    } else if (w == "--connect") {
      // 1300 passes the range check but is not one of the listed speeds, so it is rejected.
      ok = ParseCount(value, 0, 9600, v) &&
           (v == 0 || v == 1200 || v == 2400 || v == 4800 || v == 9600);
      s.Modem.ConnectSpeed = static_cast<unsigned>(v);
    } else if (w == "--ignore-lines") {
      ok = ParseCount(value, 0, 1000, v);
      s.Modem.DeafLines = static_cast<unsigned>(v);
    } else if (w == "--listen") {
      ok = ParseCount(value, 1, 65535, v);
      s.ListenPort = v;
    } else if (w == "--answer-ms") {
      ok = ParseCount(value, 0, 600000, v);
      s.Modem.AnswerMs = static_cast<unsigned>(v);
    } else {
      error = w + ": unknown option";
      return false;
    }
    if (!ok) {
      error = w + " " + value + ": bad value";
      return false;
    }
  }
  return true;
}

// Splits on spaces and tabs only, with no quoting; a null text, such as an unset variable, gives
// no words.
std::vector<std::string> Words(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* p = text; p && *p; ++p) {
    if (*p == ' ' || *p == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(*p);
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

} // namespace

int main(int argc, char** argv) {
  // --help and --version take effect wherever they appear and before any option is checked, so
  // "--fd x --help" still prints the usage.
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (a == "--version") {
      std::puts("veltran-sim " VELTRAN_VERSION);
      return 0;
    }
  }
  Settings s;
  // Read first so that a --carrier-fd from VELTRAN_SIM or the command line replaces it; a value
  // that does not parse is ignored.
  if (const char* fd = std::getenv("VELTRAN_CARRIER_FD")) {
    long v;
    if (ParseCount(fd, 0, 1 << 20, v)) s.Fds.Carrier = static_cast<int>(v);
  }
  std::string error;
  // The environment's words are applied before the arguments, so the same option given on the
  // command line overwrites them.
  if (!Apply(Words(std::getenv("VELTRAN_SIM")), s, error) || !Apply(args, s, error)) {
    std::fprintf(stderr, "veltran-sim: %s\n", error.c_str());
    return 2;
  }
  // With SIGPIPE ignored, a write to a closed socket or pipe fails with EPIPE instead of ending
  // the process.
  std::signal(SIGPIPE, SIG_IGN);
  const bool realTime = !s.Fast;
  // Every call makes a new service, so each caller gets its own; --fast turns off pacing at the
  // connection speed.
  auto makeService = [realTime]() -> std::unique_ptr<SimPeer> {
    ServiceOptions o;
    o.RealTime = realTime;
    return std::make_unique<BriefingService>(o);
  };
  if (s.ListenPort > 0) {
    int fd = ListenOn(static_cast<uint16_t>(s.ListenPort), s.AnyAddress);
    if (fd < 0) {
      std::fprintf(stderr, "veltran-sim: port %ld: %s\n", s.ListenPort, std::strerror(errno));
      return 1;
    }
    s.Modem.MakePeer = makeService;
    if (!s.NoModem) return ServeModemCallers(fd, s.Modem);
    // With --no-modem, callers are served with no modem; this flag is never set, so serving ends
    // only when ServeCallers returns.
    static volatile bool never = false;
    return ServeCallers(fd, makeService, &never);
  }
  // Without --listen, one modem runs on the descriptors from --fd, or on standard input and output
  // by default.
  s.Modem.MakePeer = makeService;
  SimModem modem(s.Modem);
  return RunModemLine(modem, s.Fds);
}
