#include "online/Modem.h"

bool ModemReady = false;

// The real modem initialisation comes with the online subsystem.
void InitModem(int, int) {}
