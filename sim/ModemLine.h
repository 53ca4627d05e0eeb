#pragma once
// Runs a SimModem on real descriptors: the terminal's bytes come on one,
// what the modem sends goes out on another (the same one for a socket), and
// carrier changes are written as '1' and '0' on a third.
#include <atomic>

#include "sim/SimModem.h"

struct ModemLineFds {
  int In = 0;
  int Out = 1;
  int Carrier = -1; // -1: nobody listens for carrier
};

// Serves the line until the terminal closes its end (returns 0), a
// descriptor fails (returns 1) or stop is set. Sleeps in poll() between
// events; while a call is up it looks at the far end every few milliseconds.
int RunModemLine(SimModem& modem, const ModemLineFds& fds, const std::atomic<bool>* stop = nullptr);
