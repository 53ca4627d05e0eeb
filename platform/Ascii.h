#pragma once
// Control characters with a meaning of their own in text files and on the
// line: Xon (Ctrl-Q) lets the far side send again, Xoff (Ctrl-S) stops it,
// CtrlZ ends a DOS text file; Enq and Ack are the service's handshake.
#include <cstdint>

namespace Ascii {
constexpr uint8_t Nul = 0, Enq = 5, Ack = 6, Bel = 7, Bs = 8, Tab = 9, Lf = 10, Ff = 12, Cr = 13,
                  Xon = 17, Xoff = 19, CtrlZ = 26, Esc = 27, Del = 127;
} // namespace Ascii
