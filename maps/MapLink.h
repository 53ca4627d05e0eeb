#pragma once
// What the map decoders need of the session around them: a way to send a
// flow-control byte to the service, a pause, and what happens when a raster
// map is complete. The session's link talks to the serial kit and runs the
// end-of-map prompt; the map tool and the tests use their own.
#include <cstdint>

struct RasterMapState;

class MapLink {
public:
  virtual ~MapLink() = default;
  virtual void SendByte(uint8_t byte) { (void)byte; }
  virtual void Pause(unsigned ms) { (void)ms; }
  // The end record arrived: the picture is complete on the screen.
  virtual void RasterMapEnded(RasterMapState& state) { (void)state; }
};
