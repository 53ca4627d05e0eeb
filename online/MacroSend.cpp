// Alt-letter macros sent on line.
#include "online/Macros.h"
#include "online/SerialPort.h"
#include "startup/Config.h"

// Entries with key 0 never match, and two entries with the same key are both sent.
void SendMacro(uint8_t code) {
  for (const MacroKey& m : MacroTable) {
    if (m.Key == 0 || m.Key != code) continue;
    for (char c : m.Text.Str())
      SendChar(Config.ComPort, static_cast<uint8_t>(c), false);
  }
}
