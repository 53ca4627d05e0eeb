/*
 * Waits at the end of a raster map. The prompt blinks white and black on a bar at the foot of the
 * screen. P prints and keeps waiting, S saves and leaves like Enter, Enter or Esc leave, and
 * graphics closes afterwards.
 */
#include "maps/MapPrompt.h"

#include <algorithm>

#include "maps/MapGraphics.h"
#include "maps/MapPrint.h"
#include "maps/PicFile.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "toolkit/Windows.h"

namespace {
constexpr const char* PromptText = "<ENTER>-Continue, <PrtSc>-Print Map, <S>-Save";
}

void DrawEndOfMapPrompt(bool black) {
  SetGraphColour(black ? 0 : 15);
  CentreText(GraphMaxY() - 10, PromptText);
}

void EndOfMapPrompt(RasterMapState& state) {
  (void)state;
  FillBar(GraphMaxY() - 12, 0, 11);
  bool blink = false;
  int32_t last = 0;
  uint8_t key = 0;
  do {
    const int32_t now = TimeStamp();
    if (last + 100 < now) {
      blink = !blink;
      DrawEndOfMapPrompt(blink);
      last = now;
    }
    if (KeyPressed()) {
      key = ReadKey();
      if (key == 'P' || key == 'p') {
        PrintMapScreen();
      } else if (key == 'S' || key == 's') {
        SaveScreenToFile();
        key = Key::Enter;
      }
    } else {
      // Asleep until a key or the next blink.
      const int32_t wait = std::max<int32_t>(last + 101 - TimeStamp(), 1);
      // Each TimeStamp unit is slept as 10 ms, so the wait ends one unit past the next blink and
      // never lasts less than one unit.
      IdleUntil(MonotonicMs() + wait * 10);
    }
  } while (key != Key::Enter && key != Key::Esc);
  CloseGraphics();
}
