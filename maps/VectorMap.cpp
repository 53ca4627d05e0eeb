/*
 * Decodes the vector map stream with each byte cut to 7 bits. Control bytes pick the mode: 0x1D
 * lines, 0x1C points, 0x1F text, 0x1B escape, 0x02 end. Coordinate bytes build a 10-bit x and y,
 * and each LoX byte plots that point, scaled to the screen with y running upwards.
 */
#include "maps/VectorMap.h"

#include <cstring>

#include "maps/MapGraphics.h"
#include "platform/Graphics.h"

namespace {

constexpr uint8_t EscapeColours[8] = {15, 0, 12, 2, 1, 3, 4, 14};

void ActOnEscape(VectorMapState& s, uint8_t b) {
  s.VectorMode = s.SavedVectorMode;
  if (b <= 0x07) {
    SetGraphColour(EscapeColours[b]);
  } else if (b == '8' || b == '9') {
    SetTextStyle(GraphFont::Bitmap, 1);
  } else if (b == ':' || b == ';') {
    SetTextStyle(GraphFont::SmallStroked, 4);
  } else if (b == 0x0C) {
    ClearGraphics();
    s.VectorMode = VectorAlpha;
  }
}

} // namespace

void StartVectorMap(VectorMapState& s) {
  OpenMapGraphics();
  s.ScaleX = GraphMaxX() / 1024.0;
  s.ScaleY = (GraphMaxY() - 20) / 780.0;
  s.VectorMode = VectorMove;
  s.MapEnded = false;
  s.HiXNext = false;
  s.LoX = s.HiX = s.LoY = s.HiY = 0;
  SetTextStyle(GraphFont::SmallStroked, 5);
  SetTextJustify(GraphHJustify::Left, GraphVJustify::Bottom);
}

void PlotVectorPoint(VectorMapState& s, int x, int y) {
  const int sx = static_cast<int>(x * s.ScaleX);
  // Example: y 0 lands on line GraphMaxY() - 1, and larger y moves up the screen.
  const int sy = GraphMaxY() - 1 - static_cast<int>(y * s.ScaleY);
  switch (s.VectorMode) {
  case VectorMove:
    MoveTo(sx, sy);
    s.VectorMode = VectorDraw;
    break;
  case VectorDraw:
    LineTo(sx, sy);
    break;
  case PointMove:
    MoveTo(sx, sy);
    s.VectorMode = PointPlot;
    break;
  case PointPlot:
    PutPixel(sx, sy, Graphics().Colour);
    break;
  default:
    break;
  }
}

bool FeedVectorByte(VectorMapState& s, uint8_t byte) {
  const uint8_t b = byte & 0x7F;
  // The byte after ESC is taken by the escape whatever it is, even 0x02. The mode from before the
  // ESC returns, or text mode after a form feed.
  if (s.VectorMode == EscapePending) {
    ActOnEscape(s, b);
    return s.MapEnded;
  }
  if (b == 0x02) {
    s.MapEnded = true;
  } else if (b == 0x1B) {
    s.SavedVectorMode = s.VectorMode;
    s.VectorMode = EscapePending;
  } else if (b == 0x1C) {
    s.VectorMode = PointMove;
  } else if (b == 0x1D) {
    s.VectorMode = VectorMove;
  } else if (b == 0x1F) {
    s.VectorMode = VectorAlpha;
  } else if (s.VectorMode == VectorAlpha) {
    const char c = static_cast<char>(b);
    OutText(std::string_view(&c, 1));
  } else if (b < 0x20) {
    // other control bytes mean nothing in graph mode
  } else if (b < 0x40) {
    // Example: 0x21, 0x66, 0x22, 0x45 set HiY 1, LoY 6, HiX 2, LoX 5 and plot x 69, y 38. After
    // LoX the next high byte is HiY again.
    if (s.HiXNext) {
      s.HiX = b & 0x1F;
    } else {
      s.HiY = b & 0x1F;
      s.HiXNext = true;
    }
  } else if (b >= 0x60) {
    s.LoY = b & 0x1F;
    s.HiXNext = true;
  } else {
    s.LoX = b & 0x1F;
    s.HiXNext = false;
    PlotVectorPoint(s, s.HiX * 32 + s.LoX, s.HiY * 32 + s.LoY);
  }
  return s.MapEnded;
}

bool ContinueWatch::Take(uint8_t byte) {
  std::memmove(Window, Window + 1, sizeof Window - 1);
  Window[sizeof Window - 1] = static_cast<char>(byte);
  // Takes bytes before the 7-bit mask and compares all of Window with CONTINUE:, so it fires when
  // the latest bytes spell it.
  return std::memcmp(Window, "CONTINUE:", sizeof Window) == 0;
}
