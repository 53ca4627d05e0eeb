/*
 * Takes over the screen and serial port while a map arrives. The text screen and cursor are saved
 * and graphics opens under XOFF. Bytes then go to the raster or vector decoder in bounded turns,
 * and typed keys pass to the host between turns. This goes on until the map ends, Esc is pressed
 * or the line drops.
 */
#include "maps/MapSession.h"

#include "maps/MapGraphics.h"
#include "maps/MapPrompt.h"
#include "maps/RasterMap.h"
#include "maps/VectorMap.h"
#include "platform/Ascii.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Frontend.h"
#include "platform/Graphics.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "toolkit/Windows.h"

namespace {

class SessionLink : public MapLink {
public:
  explicit SessionLink(MapPort& port) : port_(port) {}
  void SendByte(uint8_t byte) override { port_.Send(byte); }
  void Pause(unsigned ms) override { Delay(ms); }
  void RasterMapEnded(RasterMapState& state) override { EndOfMapPrompt(state); }

private:
  MapPort& port_;
};

// Bytes drawn without a pause before the keyboard and the screen get a turn.
constexpr int BytesPerTurn = 4096;

} // namespace

void RunMapSession(MapPort& port, MapKind kind) {
  SaveScreen();
  const int cursorX = WhereX(), cursorY = WhereY();
  RasterMapState raster;
  VectorMapState vector;
  ContinueWatch watch;
  SessionLink link(port);

  // XOFF and the half-second pause hold the sender back while graphics opens, and XON lets it
  // resume.
  port.Send(Ascii::Xoff);
  Delay(500);
  if (kind == MapKind::Vector)
    StartVectorMap(vector);
  else
    OpenMapGraphics();
  port.Send(Ascii::Xon);

  bool ended = false;
  while (!ended) {
    uint8_t byte = 0;
    bool any = false;
    for (int n = 0; n < BytesPerTurn && !ended && port.TryReceive(byte); ++n) {
      any = true;
      if (kind == MapKind::Raster) {
        ended = FeedRasterByte(raster, byte, link);
      } else {
        ended = FeedVectorByte(vector, byte);
        // Vector maps only: a CONTINUE: seen in the stream is answered with a carriage return.
        if (watch.Take(byte)) {
          port.Send(0x0D);
          Delay(100);
        }
      }
    }
    while (!ended && KeyPressed()) {
      const uint8_t key = ReadKey();
      if (key == Key::Esc) {
        ended = true;
        break;
      }
      port.Send(key);
      Delay(100);
    }
    // A dropped line ends the session only on a turn that brought no bytes, so bytes already
    // received are drawn first.
    if (!ended && !any && !port.LineUp()) ended = true;
    if (!ended) {
      if (any)
        PresentScreenIfDue();
      else
        Idle();
    }
  }
  CloseGraphics();
  RestoreScreen();
  Window(1, 2, 80, 23);
  GotoXY(cursorX, cursorY);
}
