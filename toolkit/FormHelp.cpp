// Editing a field with its help lines in a pop-up beside it.
#include <algorithm>

#include "platform/Console.h"
#include "toolkit/FormInternal.h"

using namespace FormDetail;

namespace {

// Where the help pop-up goes: below the field, above it when the field sits
// in the lower half of the form, and never past column 74.
WindowSpec HelpWindow(const FieldSpec& f, const WindowStack& stack) {
  int level = stack.Count;
  int longest = 0;
  for (const std::string& line : f.Help)
    longest = std::max(longest, static_cast<int>(line.size()));
  int w = longest + 2;
  int x = stack.ViewLeft[level] + f.Col - 1;
  while (x + w > 74 && x > 1)
    --x;
  int y = stack.ViewTop[level] + f.Row;
  int n = 3 - (f.Help[2].empty() ? 1 : 0) - (f.Help[1].empty() ? 1 : 0);
  if (y > stack.ViewTop[level] + stack.ViewHeight[level] / 2 + 2) y -= n + 4;
  return {.Left = static_cast<uint16_t>(x),
          .Top = static_cast<uint16_t>(std::max(y, 1)),
          .Width = static_cast<uint16_t>(w),
          .Height = static_cast<uint16_t>(n),
          .FrameBack = Palette[White],
          .Back = Palette[White],
          .Fore = Palette[Black],
          .Shadow = 1};
}

bool HasHelp(const FieldSpec& f) {
  return std::any_of(std::begin(f.Help), std::end(f.Help),
                     [](const std::string& s) { return !s.empty(); });
}

} // namespace

void EditFieldWithHelp(FieldSpec& f, int& step, uint8_t& exitCode, WindowStack& stack) {
  CursorOn(false);
  PrepareField(f, false);
  bool popup = HasHelp(f) && stack.Count >= 2 && stack.Count < 15;
  bool putBack = CurrentFormVariant() == FormVariant::Vsetup;
  int cursorX = WhereX(), cursorY = WhereY();
  uint8_t attr = Console().TextAttr;
  WindowSpec help;
  if (popup) {
    help = HelpWindow(f, stack);
    OpenWindow(help, 0, stack);
    for (int i = 0; i < 3; ++i)
      if (f.Help[i].size() >= 2 && i < help.Height) { // a line past the box's height is left out
        GotoXY(2, i + 1);
        Write(f.Help[i]);
      }
    ActivateLevel(stack, stack.Count - 1);
  }
  DrawField(f);
  EditField(f, step, exitCode, stack, popup);
  if (popup) {
    CloseWindow(help, stack);
    if (putBack) {
      GotoXY(cursorX, cursorY);
      Console().TextAttr = attr;
    }
  }
}
