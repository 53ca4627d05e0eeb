#pragma once
// Callers on a TCP port, each with a session of its own: what
// `veltran-sim --listen PORT` serves, so that a program set to
// tcp:HOST:PORT, or any terminal program, reaches the service.
#include <cstdint>
#include <functional>
#include <memory>

#include "sim/SimPeer.h"

// Makes the session of a caller who has just connected.
using CallerFactory = std::function<std::unique_ptr<SimPeer>()>;

// A listening socket on the loopback or any address; -1 with errno set.
int ListenOn(uint16_t port, bool anyAddress);
// Serves callers on the listening socket until *stop is set (checked at
// least every 100 ms) or the socket fails. The caller's XOFF and XON hold
// and release the session's output and are not passed on. A session that
// has hung up is closed once its last byte is sent. Returns 0, or 1 when
// the socket failed.
int ServeCallers(int listenFd, const CallerFactory& make, const volatile bool* stop);

struct SimModemOptions;
// Serves each caller on the listening socket with a modem of its own in a
// child process, as a bank of modems on a serial server would; returns 1
// when the socket fails.
int ServeModemCallers(int listenFd, const SimModemOptions& options);
