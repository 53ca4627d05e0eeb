#pragma once
// The map session: takes the screen and the serial line while a map arrives.
#include <cstdint>

#include "online/SerialPort.h"

// The session's own use of the serial kit: map bytes do not pass through the
// receive routine, the tickers, the terminal or the capture log.
class MapPort {
public:
  virtual ~MapPort() = default;
  // One attempt; true when a byte was read.
  virtual bool TryReceive(uint8_t& byte) = 0;
  virtual void Send(uint8_t byte) = 0;
  // Status of the last kit operation (the receive routine returns it).
  virtual uint16_t LastStatus() const { return 0; }
  // False once the line has dropped (carrier lost, peer gone): the map ends.
  virtual bool LineUp() const { return true; }
};

// Called right after DC1 (Raster) or GS (Vector) was read with maps on.
// Returns when the map has ended or the pilot pressed Esc, with the text
// screen, its window and the cursor as they were.
void RunMapSession(MapPort& port, MapKind kind);
