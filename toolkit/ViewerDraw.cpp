// Drawing the viewer's page, scroll bar, notice boxes and frame messages.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Frontend.h"
#include "platform/Keyboard.h"
#include "toolkit/ViewerCore.h"
#include "toolkit/Windows.h"

namespace {
// Negative columns and rows are clamped to 0.
void PutInColour(int col0, int row, std::string_view text, uint8_t attr) {
  const uint8_t saved = Console().TextAttr;
  Console().TextAttr = attr;
  PutText(static_cast<uint16_t>(std::max(col0, 0)), static_cast<uint16_t>(std::max(row, 0)), text);
  Console().TextAttr = saved;
}

// The page from the given top line: H rows, the end of the text shown by
// empty rows. Returns the row (from 1) that holds the last line, 0 if none.
int BuildPage(ViewerSession& v, int64_t top, bool print, std::vector<std::string>& rows) {
  ViewerFileState& s = *v.S;
  const auto w = static_cast<size_t>(v.W);
  rows.assign(v.H, std::string());
  int lastRow = 0;
  int64_t pos = top;
  for (int i = 0; i < v.H && pos >= 0; ++i) {
    std::string& row = rows[i];
    if (print) {
      // A printed row takes the first 80 shown characters, ignores HScroll and is not padded.
      row = LineChars(v, pos, 0, 80).Text;
    } else {
      ViewerLineText t = LineChars(v, pos, s.HScroll - 1, w);
      row = std::move(t.Text);
      // A line whose text is all scrolled off to the left shows a marker byte, so it is not
      // mistaken for an empty line.
      if (row.empty() && t.Any) row.assign(1, '\xAE');
      // When More is set, Text holds exactly w characters, so the last column can be replaced.
      if (t.More) row[w - 1] = '\xAF';
      row.resize(w, ' ');
    }
    pos = NextLineStart(v, pos);
    // No next line means this row holds the last line, and pos < 0 ends the loop.
    if (pos < 0) lastRow = i + 1;
  }
  if (!print)
    for (std::string& row : rows)
      row.resize(w, ' ');
  return lastRow;
}

} // namespace

void WriteOnFrame(int col0, int row, std::string_view text) {
  const uint8_t saved = Console().TextAttr;
  TextColor(ViewerWindow.Fore);
  TextBackground(ViewerWindow.FrameBack);
  PutText(static_cast<uint16_t>(std::max(col0, 0)), static_cast<uint16_t>(std::max(row, 0)), text);
  Console().TextAttr = saved;
}

void ShowPage(ViewerSession& v, bool print) {
  ViewerFileState& s = *v.S;
  std::vector<std::string> rows;
  int lastRow = BuildPage(v, s.TopPos, print, rows);
  s.AtEnd = lastRow > 0;
  // A page that shows the end is always the full last page.
  if (s.AtEnd && lastRow < v.H && s.TopPos > 0) {
    int64_t line = 1;
    const int64_t top = LastPageTop(v, line);
    if (top != s.TopPos) {
      s.TopPos = top;
      s.TopLine = line;
      BuildPage(v, top, print, rows);
    }
  }
  if (s.TopPos == 0) s.TopLine = 1;
  if (print) {
    v.Printer->WriteLine("");
    for (const std::string& row : rows)
      v.Printer->WriteLine(row);
    v.Printer->EndPrintout();
  } else {
    const uint8_t attr = Console().TextAttr;
    // Keeps the background bits of the text attribute with foreground 15.
    const uint8_t marker = static_cast<uint8_t>((attr & 0x70) | 15);
    for (int i = 0; i < v.H; ++i) {
      PutInColour(v.Left + 1, v.Top + 1 + i, rows[i], attr);
      if (rows[i].back() == '\xAF')
        PutInColour(v.Left + static_cast<int>(v.W), v.Top + 1 + i, "\xAF", marker);
      if (rows[i].front() == '\xAE') PutInColour(v.Left + 1, v.Top + 1 + i, "\xAE", marker);
    }
  }
  // -2 matches no position, so the bar is always drawn.
  v.BarPos = -2;
  DrawScrollBar(v);
}

void DrawScrollBar(ViewerSession& v) {
  const ViewerFileState& s = *v.S;
  int pos;
  // Handles LineCount == H on its own, where the division below would be by zero.
  if (s.LineCount == v.H) {
    pos = 1;
  } else {
    // With TopLine 50, H 20 and LineCount 220 this gives 50 * 20 / 200 = 5.
    const double at =
        std::trunc(static_cast<double>(s.TopLine) * v.H / static_cast<double>(s.LineCount - v.H));
    pos = static_cast<int>(std::clamp(at, -1.0, v.H + 1.0));
    if (pos == 0) pos = 1;
  }
  // During an F7 printout the position follows the printed line count without these snaps.
  if (v.LastKey != Scan::F7) {
    if (s.TopLine == 1) pos = 1;
    if (s.AtEnd) pos = v.H;
  }
  const uint8_t marker = s.TopLine == 1 ? 25 : s.AtEnd ? 24 : 18;
  // Nothing changed since the last draw, so no cells are written.
  if (pos == v.BarPos && marker == v.BarMarker) return;
  v.BarPos = pos;
  v.BarMarker = marker;
  const int col0 = v.Left + static_cast<int>(v.W) + 1;
  for (int i = 1; i <= v.H; ++i) {
    if (i == pos)
      PutInColour(col0, v.Top + i, std::string(1, static_cast<char>(marker)), 0x70);
    else
      PutInColour(col0, v.Top + i, "\xB2", 0x07);
  }
}

void ShowNotice(ViewerSession& v, std::string_view text) {
  const int len = static_cast<int>(text.size());
  // Centred in the page: W 78 with the 8-character "PRINTING" gives a = 39 - 4 - 1 = 34, on rows H
  // / 2 - 1 to H / 2 + 1.
  const int a = static_cast<int>(v.W / 2) - len / 2 - 1;
  const int r = v.H / 2 - 1;
  const int col0 = v.Left + a; // interior column a+1
  const std::string across(len, '\xCD');
  PutInColour(col0, v.Top + r, "\xC9" + across + "\xBB", 0x70);
  PutInColour(col0, v.Top + r + 1, "\xBA", 0x70);
  PutInColour(col0 + 1, v.Top + r + 1, text, 0x70 | 0x80);
  PutInColour(col0 + len + 1, v.Top + r + 1, "\xBA", 0x70);
  PutInColour(col0, v.Top + r + 2, "\xC8" + across + "\xBC", 0x70);
  PresentScreen();
}
