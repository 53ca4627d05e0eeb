// The report viewer: one or two files in ViewerWindow, paged by the keys.
#include "toolkit/Viewer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Keyboard.h"
#include "toolkit/ViewerCore.h"
#include "toolkit/Windows.h"

namespace {
// The file got smaller while shown: count it again and start from its top.
void CatchUpWithFile(ViewerSession& v) {
  // Changed is set again only by a short read in ReadViewerBuffer below, so a file that keeps
  // shrinking ends the loop after three rounds instead of looping.
  for (int tries = 0; tries < 3 && v.Changed; ++tries) {
    v.Changed = false;
    // The recount sets LastPos, TextEnd and the line counts from what the file holds now, and
    // forgets remembered long lines.
    CountViewerFile(v);
    ViewerFileState& s = *v.S;
    s.TopPos = 0;
    s.TopLine = 1;
    s.AtEnd = false;
    ReadViewerBuffer(v, 0);
  }
}

// These keys are always accepted; the mark and swap keys depend on the request and are checked by
// the caller.
bool IsMoveKey(uint8_t scan) {
  switch (scan) {
  case Scan::F7:
  case Scan::F8:
  case Scan::Home:
  case Scan::Up:
  case Scan::PgUp:
  case Scan::Left:
  case Scan::Right:
  case Scan::End:
  case Scan::Down:
  case Scan::PgDn:
    return true;
  default:
    return false;
  }
}

// HScroll counts from 1 in steps of 5, and anything at 5 or below snaps to 1: 12 becomes 7, and 7
// becomes 2 and then 1.
void ScrollLeft(ViewerFileState& s) {
  if (s.HScroll > 5) s.HScroll -= 5;
  if (s.HScroll <= 5) s.HScroll = 1;
}

// Does nothing when the longest line fits the width; otherwise HScroll steps by 5 and stops at
// MaxLen - W, so MaxLen 100 with W 78 stops at 22.
void ScrollRight(ViewerSession& v) {
  ViewerFileState& s = *v.S;
  const auto w = static_cast<uint64_t>(v.W);
  if (s.MaxLen <= w) return;
  if (s.HScroll + w < s.MaxLen) s.HScroll += 5;
  if (s.HScroll + w >= s.MaxLen) s.HScroll = s.MaxLen - w;
}

enum class KeyResult { Stay, Quit, Swap };

KeyResult ActOnKey(ViewerSession& v, uint8_t scan) {
  ViewerFileState& s = *v.S;
  switch (scan) {
  case Scan::Up:
    LineUp(v);
    break;
  case Scan::Down:
    LineDown(v);
    break;
  // H - 1 steps, so one line of the old page stays in view.
  case Scan::PgUp:
    for (int i = 1; i < v.H; ++i)
      LineUp(v);
    break;
  case Scan::PgDn:
    for (int i = 1; i < v.H; ++i)
      LineDown(v);
    break;
  case Scan::Home:
    GoHome(v);
    break;
  case Scan::End:
    GoEnd(v);
    break;
  case Scan::Left:
    if (v.Sideways)
      ScrollLeft(s);
    else
      Beep();
    break;
  case Scan::Right:
    if (v.Sideways)
      ScrollRight(v);
    else
      Beep();
    break;
  case Scan::F7:
    PrintWholeFile(v);
    break;
  case Scan::F8:
    PrintPage(v);
    break;
  default:
    // Only keys that no case above names reach this point, so a mark or swap key equal to a move
    // key acts as the move.
    if (scan == v.NextMarkKey) SearchMark(v, true);
    if (scan == v.PrevMarkKey) SearchMark(v, false);
    if (scan == v.SwapKey) return KeyResult::Swap;
  }
  return KeyResult::Stay;
}

// Shows one file until Esc or the swap key; true for the swap key.
bool ViewOneFile(ViewerSession& v, std::string_view name, ViewerFileState& s) {
  // The cursor position and attribute are kept so restore puts them back on each way out.
  const int x = WhereX(), y = WhereY();
  const uint8_t attr = Console().TextAttr;
  CursorOn(false);
  auto restore = [&] {
    v.File.Close();
    GotoXY(x, y);
    Console().TextAttr = attr;
  };
  v.S = &s;
  // Devices (NUL, the printers) are not files to page through.
  if (v.File.Open(name, DosFile::Read) != 0 || v.File.IsDevice()) {
    restore();
    return false;
  }
  // On the first visit the state starts fresh. After a swap the kept state is reused and the
  // counting pass is skipped.
  if (!s.Scanned) {
    s = ViewerFileState{};
    s.LastPos = static_cast<int64_t>(v.File.Size()) - 1;
    ClrScr();
  }
  // The file's last byte is not shown. An empty file has LastPos -1, which gives TextEnd 0.
  v.TextEnd = std::max<int64_t>(0, s.LastPos);
  v.Changed = false;
  // Spans hold offsets of whichever file was shown before a swap, so they must go before any line
  // lookup.
  ForgetLongLines(v);
  ReadViewerBuffer(v, s.BufStart);
  if (!s.Scanned) CountViewerFile(v);
  CatchUpWithFile(v);
  v.LastKey = 0;
  ShowPage(v, false);
  bool swap = false;
  for (;;) {
    const uint8_t code = ReadKey();
    // An extended key arrives as code 0 followed by its scan code. Ordinary keys get scan 0, which
    // is then refused.
    const uint8_t scan = code == 0 ? ReadKey() : 0;
    FlushKeys();
    if (code == Key::Esc) break;
    const bool accepted =
        code == 0 &&
        (IsMoveKey(scan) ||
         (scan != 0 && (scan == v.NextMarkKey || scan == v.PrevMarkKey || scan == v.SwapKey)));
    if (!accepted) {
      Beep();
      continue;
    }
    // DrawScrollBar reads LastKey to tell an F7 printout apart.
    v.LastKey = scan;
    if (ActOnKey(v, scan) == KeyResult::Swap) {
      swap = true;
      break;
    }
    // A move may have hit a short read, so the shrink is handled before the page is drawn.
    CatchUpWithFile(v);
    ShowPage(v, false);
  }
  restore();
  return swap;
}

// The frame cells a file title covers, so a shorter title after a swap
// leaves no tail of the longer one.
struct FrameStrip {
  int Col0 = 0, Row = 0;
  std::vector<std::pair<uint8_t, uint8_t>> Cells;

  // Reads the character and attribute of each cell from the screen. It must run before any title
  // is written.
  void Save(int col0, int row, size_t width) {
    Col0 = col0;
    Row = row;
    Cells.resize(width);
    for (size_t i = 0; i < width; ++i)
      GetCell(static_cast<uint16_t>(col0 + i), static_cast<uint16_t>(row), Cells[i].first,
              Cells[i].second);
  }
  // Each cell goes back with its own attribute, and TextAttr is put back afterwards.
  void Restore() const {
    const uint8_t saved = Console().TextAttr;
    for (size_t i = 0; i < Cells.size(); ++i) {
      Console().TextAttr = Cells[i].second;
      PutText(static_cast<uint16_t>(Col0 + i), static_cast<uint16_t>(Row),
              std::string(1, static_cast<char>(Cells[i].first)));
    }
    Console().TextAttr = saved;
  }
};
} // namespace

void ViewReport(WindowStack& stack, const ViewRequest& request) {
  const std::string names[2] = {request.FirstFile, request.SecondFile};
  std::string titles[2] = {request.FirstTitle, request.SecondTitle};
  // Either title stands in for an empty one, so both are empty only if none was given.
  if (titles[0].empty()) titles[0] = titles[1];
  if (titles[1].empty()) titles[1] = titles[0];
  const int left = request.Left, top = request.Top;
  // v.Printer is never null. Without a printer, F7 and F8 write to this local DosFile, which is
  // not opened here.
  DosFile nowhere;

  const ConsoleState before = Console();
  const int beforeX = WhereX(), beforeY = WhereY();

  ViewerSession v;
  v.Left = left;
  v.Top = top;
  // W and H are at least 1, so BuildPage's index w - 1 and the row loops stay in range.
  v.W = std::max<uint16_t>(request.TextWidth, 1);
  v.H = std::max<uint8_t>(request.PageHeight, 1);
  v.NextMarkKey = request.NextMarkKey;
  v.PrevMarkKey = request.PrevMarkKey;
  v.SwapKey = request.SwapKey;
  v.Mark = request.MarkText;
  v.Sideways = request.Sideways;
  v.Printer = request.Printer ? request.Printer : &nowhere;
  // Only bytes read into them are ever looked at: no need to clear them.
  const auto buffer = std::make_unique_for_overwrite<uint8_t[]>(ViewerBufSize);
  const auto block = std::make_unique_for_overwrite<uint8_t[]>(ViewerBlockSize);
  v.Buf = buffer.get();
  v.Block = block.get();

  OpenWindow(ViewerWindow, 0, stack);
  FrameStrip under;
  // Saved once, as wide as the longer title, before either title is drawn.
  under.Save(left + 3, top, std::max(titles[0].size(), titles[1].size()));
  // Both states live for the whole call, so each file comes back at its own place after a swap.
  ViewerFileState states[2];
  // The swap key always ends the view; a second file that cannot be opened
  // (or none) then ends the whole call, as any unopenable file does.
  int current = 0;
  for (;;) {
    if (!titles[current].empty()) {
      under.Restore();
      WriteOnFrame(left + 3, top, titles[current]);
    }
    if (!ViewOneFile(v, names[current], states[current])) break;
    // Switches between 0 and 1.
    current = 1 - current;
  }
  CloseWindow(ViewerWindow, stack);

  Window(before.WinLeft, before.WinTop, before.WinRight, before.WinBottom);
  GotoXY(beforeX, beforeY);
  Console().TextAttr = before.TextAttr;
  CursorOn(false);
}
