#include "maps/MapGraphics.h"

#include "maps/MapState.h"
#include "platform/Adapter.h"
#include "platform/Graphics.h"

void OpenMapGraphics() {
  GraphDriver = DetectGraphicsAdapter();
  // Without an EGA or VGA nothing is seen, but the map goes on as if it were.
  OpenGraphics(GraphDriver, "");
}

void FillSpan(int x, int y, int span, uint8_t colour) {
  if (span < 0) return;
  FillPixels(x, y, span + 1, colour);
}

void FillBar(int y, uint8_t textColour, uint8_t fillColour) {
  SetFillColour(fillColour);
  FillBarRect(0, y, GraphMaxX(), GraphMaxY());
  SetGraphColour(textColour);
}

void CentreText(int y, std::string_view text) {
  // Unsigned, as the screen's width is: a text wider than the screen lands
  // far off to the right.
  const uint16_t left = static_cast<uint16_t>(GraphMaxX() - TextWidth(text)) / 2;
  OutTextAt(left, y, text);
}
