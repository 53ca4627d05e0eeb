// Drawing a field: label, brackets and the (masked) value.
#include <algorithm>

#include "platform/Console.h"
#include "toolkit/FormInternal.h"

namespace FormDetail {

namespace {
// A foreground above 15 keeps its low four bits and sets the blink bit; the background keeps three
// bits. Fore 20 with back 1 gives 0x84 | 0x10 = 0x94.
uint8_t Attr(uint8_t fore, uint8_t back) {
  if (fore > 15) fore = (fore & 15) | 0x80;
  return static_cast<uint8_t>(fore | ((back & 7) << 4));
}
} // namespace

uint8_t FieldAttr(const FieldSpec& f) {
  return Attr(f.EditFore, f.EditBack);
}
uint8_t LabelAttr(const FieldSpec& f) {
  return Attr(f.LabelFore, f.LabelBack);
}

// x and y count from 1 inside the current window. Text on rows outside it is dropped, and text is
// clipped at both side edges.
void WriteAt(int x, int y, std::string_view text) {
  const ConsoleState& c = Console();
  int width = c.WinRight - c.WinLeft + 1;
  if (y < 1 || y > c.WinBottom - c.WinTop + 1) return;
  if (x < 1) { // a label reaching past the left edge loses its start
    size_t cut = static_cast<size_t>(1 - x);
    text = cut >= text.size() ? std::string_view{} : text.substr(cut);
    x = 1;
  }
  if (x > width) return;
  // Only the columns left before the right edge are written: width 40 and x 35 keep six
  // characters.
  text = text.substr(0, std::min<size_t>(text.size(), static_cast<size_t>(width - x + 1)));
  if (!text.empty())
    PutText(static_cast<uint16_t>(c.WinLeft + x - 2), static_cast<uint16_t>(c.WinTop + y - 1),
            text);
}

// A mask hides typed characters but not blanks, so the shown value keeps its spacing. The result
// is always exactly the field width.
std::string Shown(const FieldSpec& f) {
  int width = FieldWidth(f);
  std::string s = f.Value.substr(0, static_cast<size_t>(width));
  if (f.MaskChar != 0)
    for (char& ch : s)
      if (ch != ' ') ch = f.MaskChar;
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

void DrawValue(const FieldSpec& f) {
  Console().TextAttr = FieldAttr(f);
  WriteAt(f.Col, f.Row, Shown(f));
}

void ActivateLevel(const WindowStack& stack, int level) {
  if (level < 2 || level > 15) return;
  Window(stack.ViewLeft[level], stack.ViewTop[level], stack.ViewRight[level] - 1,
         stack.ViewBottom[level] - 1);
}

} // namespace FormDetail

using namespace FormDetail;

void DrawField(FieldSpec& f) {
  int width = FieldWidth(f);
  // A value longer than the field is cut in the field itself, not only in what is drawn.
  if (f.Value.size() > static_cast<size_t>(width)) f.Value.resize(static_cast<size_t>(width));
  Console().TextAttr = LabelAttr(f);
  // The label ends two columns before the value, leaving the column for the opening bracket.
  WriteAt(f.Col - static_cast<int>(f.Label.size()) - 1, f.Row, f.Label);
  if (f.Brackets == Bracketed) {
    WriteAt(f.Col - 1, f.Row, "[");
    WriteAt(f.Col + width, f.Row, "]");
  }
  DrawValue(f);
  GotoXY(f.Col, f.Row);
}
