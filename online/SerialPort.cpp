#include "online/SerialPort.h"

bool AbortFlag = false;

// The real serial layer comes with the online subsystem.
void InitSerialLayer() {}

// The real port table reader comes with the online subsystem.
void LoadPortTable(std::string_view) {}

// The real port open comes with the online subsystem.
uint16_t OpenPort(uint16_t, uint16_t, char, uint8_t, uint8_t) {
  return 0;
}

// The real port close comes with the online subsystem.
void ClosePort(uint16_t) {}
