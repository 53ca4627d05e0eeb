// The report viewer on a file of any bytes, driven by a short key script the
// input picks: it must come back on Esc with its frame whole all the while
// and the screen underneath put back.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTarget.h"
#include "platform/Dos.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "platform/TextScreen.h"
#include "tests/support/Pc.h"
#include "toolkit/Viewer.h"
#include "toolkit/Windows.h"

namespace {

constexpr uint8_t Moves[] = {Scan::PgDn, Scan::End,  Scan::Home,  Scan::Up,   Scan::Down, Scan::F3,
                             Scan::F4,   Scan::Left, Scan::Right, Scan::PgUp, Scan::F8};
// Every move at least once, after those the input picks.
constexpr uint8_t Tour[] = {Scan::PgDn, Scan::End, Scan::Home, Scan::Down,  Scan::Up,
                            Scan::F3,   Scan::F3,  Scan::F4,   Scan::Right, Scan::Right,
                            Scan::Left, Scan::F8,  Scan::End,  Scan::F4,    Scan::PgUp};
constexpr size_t Picked = 8;

void PaintScreen() {
  for (int r = 0; r < ScreenRows; ++r)
    for (int c = 0; c < ScreenCols; ++c)
      PokeCell(c, r, static_cast<uint8_t>('A' + (r + c) % 26),
               static_cast<uint8_t>((r * 7 + c) % 128));
}

bool SameCell(const TextScreen& a, const TextScreen& b, int col, int row) {
  const Cell x = a.Cells[row - 1][col - 1], y = b.Cells[row - 1][col - 1];
  return x.Ch == y.Ch && x.Attr == y.Attr;
}

// The frame of the viewer window as first drawn, checked cell by cell.
void CheckFrame(const TextScreen& first, const TextScreen& now) {
  const WindowSpec& w = ViewerWindow;
  const int l = w.Left, r = w.Left + w.Width + 1, t = w.Top;
  const int separator = t + w.Height + 1, bottom = t + w.Height + w.ExtraLines + 1;
  for (int row = t; row <= bottom; ++row) {
    const bool across = row == t || row == separator || row == bottom;
    for (int col = l; col <= r; ++col)
      if ((across || col == l || col == r) && !SameCell(first, now, col, row))
        FuzzFail("viewer frame damaged");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  FreshPcWithDrive();
  SetStuckLimit(100000);
  SetTimeStampBase(TimeStampBase::Month);
  InitScreen();
  PutDriveFile("REPORT.TXT", in);

  for (size_t i = 0; i < Picked && i < size; ++i)
    ScriptKeyAfter(1, 0, Moves[data[i] % std::size(Moves)]);
  for (uint8_t scan : Tour)
    ScriptKeyAfter(1, 0, scan);
  ScriptKeyAfter(1, 27);

  // The mark F3/F4 look for: the usual one, or a few bytes of the file so
  // that it is found.
  std::string mark = "- Access on:";
  if (size >= 4 && (data[0] & 1)) mark.assign(in.substr(1, 1 + data[0] % 3));

  PaintScreen();
  const TextScreen before = Screen();
  std::vector<TextScreen> shots; // first and latest seen while it waited
  SetIdleHook([&] {
    if (shots.size() < 2)
      shots.push_back(Screen());
    else
      shots[1] = Screen();
  });

  WindowStack stack;
  DosFile printer;
  if (printer.Open("NUL", DosFile::Write) != 0) FuzzFail("cannot open NUL");
  ViewReport(stack, {.FirstFile = "C:\\REPORT.TXT",
                     .Left = 5,
                     .Top = 3,
                     .TextWidth = 68,
                     .PageHeight = 16,
                     .NextMarkKey = Scan::F3,
                     .PrevMarkKey = Scan::F4,
                     .MarkText = mark,
                     .Sideways = true,
                     .Printer = &printer});
  SetIdleHook({});
  printer.Close();

  if (shots.empty()) FuzzFail("viewer never waited for a key");
  for (const TextScreen& s : shots)
    CheckFrame(shots[0], s);
  if (stack.Count != 1) FuzzFail("viewer left a window open");
  if (std::memcmp(before.Cells, Screen().Cells, sizeof before.Cells) != 0)
    FuzzFail("screen under the viewer not put back");
  return 0;
}
