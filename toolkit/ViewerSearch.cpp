// Finding the next or previous line that holds the mark text.
#include "platform/Frontend.h"
#include "toolkit/ViewerCore.h"

void SearchMark(ViewerSession& v, bool forward) {
  ViewerFileState& s = *v.S;
  if (!forward && s.TopPos == 0) return;
  auto move = [&] { forward ? LineDown(v) : LineUp(v); };
  move();
  ShowNotice(v, "SEARCHING");
  for (;;) {
    // The bar shows how far the search has gone.
    const int before = v.BarPos;
    DrawScrollBar(v);
    if (v.BarPos != before) PresentScreen();
    if (LineHolds(v, s.TopPos, v.Mark)) return;
    move();
    if (forward ? s.AtEnd || s.TopLine >= s.LineCount : s.TopLine < 2) break;
  }
  forward ? GoEnd(v) : GoHome(v);
}
