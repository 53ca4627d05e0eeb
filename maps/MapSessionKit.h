#pragma once
// The map session put in place for the serial layer's receive routine.
#include <cstdint>

#include "online/SerialPort.h"

// A map on the port: the session runs, saved tells whether the picture was
// saved; the status of the session's last port operation.
uint16_t RunMapSessionOnKit(uint16_t port, MapKind kind, bool& saved);
// Puts the session and the naming of a saved map in place (at start).
void InstallMapSession();
