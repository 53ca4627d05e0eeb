// Line, page and end moves of the viewer, with the read buffer following the
// top line.
#include <algorithm>

#include "toolkit/ViewerCore.h"

namespace {
// The buffer is read again only when the top line comes within 2000 bytes
// of an edge; it is then placed with 5000 (up) or 3000 (down) bytes before it.
constexpr int64_t Margin = 2000, BeforeGoingUp = 5000, BeforeGoingDown = 3000;
} // namespace

void LineUp(ViewerSession& v) {
  ViewerFileState& s = *v.S;
  s.AtEnd = false;
  const int64_t prev = PrevLineStart(v, s.TopPos);
  if (prev < 0) {
    s.TopLine = 1;
    return;
  }
  s.TopPos = prev;
  s.TopLine = prev == 0 ? 1 : std::max<int64_t>(1, s.TopLine - 1);
  // Lines outside the buffer are still read right (through the block), so
  // the rule stays exactly this even when a long line jumps past the margin.
  if (s.TopPos - Margin >= 0 && s.TopPos - Margin < s.BufStart)
    ReadViewerBuffer(v, s.TopPos - BeforeGoingUp);
}

void LineDown(ViewerSession& v) {
  ViewerFileState& s = *v.S;
  if (s.AtEnd) return;
  const int64_t next = NextLineStart(v, s.TopPos);
  if (next < 0) {
    s.AtEnd = true;
    return;
  }
  s.TopPos = next;
  ++s.TopLine;
  if (s.TopPos + Margin > v.BufEnd && s.TopPos + Margin < s.LastPos)
    ReadViewerBuffer(v, s.TopPos - BeforeGoingDown);
}

void GoHome(ViewerSession& v) {
  ViewerFileState& s = *v.S;
  s.TopPos = 0;
  s.TopLine = 1;
  s.AtEnd = false;
  if (s.BufStart != 0) ReadViewerBuffer(v, 0);
}

void GoEnd(ViewerSession& v) {
  ViewerFileState& s = *v.S;
  if (v.BufEnd < s.LastPos) ReadViewerBuffer(v, s.LastPos - ViewerBufSize);
  int64_t line = 1;
  s.TopPos = LastPageTop(v, line);
  s.TopLine = line;
  s.AtEnd = true;
}

int64_t LastPageTop(ViewerSession& v, int64_t& line) {
  int64_t pos = LastLineStart(v);
  line = v.S->TextLines;
  for (int k = 1; k < v.H; ++k) {
    const int64_t prev = PrevLineStart(v, pos);
    if (prev < 0) break;
    pos = prev;
    --line;
  }
  if (pos == 0 || line < 1) line = 1;
  return pos;
}
