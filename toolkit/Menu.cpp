// Framed menus: items in columns, a selection bar between two arrow marks,
// hot keys and a caller's handler for a few extra keys.
#include "toolkit/Menu.h"

#include <string>

#include "platform/Console.h"
#include "platform/Keyboard.h"
#include "toolkit/TextUtil.h"

namespace {

// The frame carries the menu's own help lines; when none are given, ExtraLines becomes 3 with
// default key hints, listing Left and Right only for menus of more than one column.
WindowSpec MenuWindow(const MenuSpec& m) {
  WindowSpec w = {.Left = m.Left,
                  .Top = m.Top,
                  .Width = m.Width,
                  .Height = m.Height,
                  .FrameBack = m.FrameBack,
                  .Back = m.Back,
                  .Fore = m.Fore,
                  .Shadow = m.Shadow,
                  .FrameStyle = m.FrameStyle,
                  .TitleAlign = m.TitleAlign,
                  .Title = m.Title,
                  .ExtraLines = m.ExtraLines,
                  .Lines = {m.Lines[0], m.Lines[1], m.Lines[2]}};
  if (m.ExtraLines == 0 && m.Lines[0].empty() && m.Lines[1].empty() && m.Lines[2].empty()) {
    w.ExtraLines = 3;
    w.Lines[0] = m.Columns == 1 ? "<Up> <Down>" : "<Up> <Down> <Left> <Right>";
    w.Lines[1] = "<Home> <End> <Return> <Esc>";
    w.Lines[2].clear();
  }
  return w;
}

class MenuView {
public:
  explicit MenuView(const MenuSpec& m) : m_(m) {
    const int columns = m.Columns > 0 ? m.Columns : 1;
    // Room for an item's text in each column: a width of 40 in 2 columns gives 40/2-2-1 = 17.
    colWidth_ = m.Width / columns - columns - 1;
  }

  // Items fill each column top to bottom: with Height 5 and Width 40 in 2 columns, item 7 is in
  // column 1, row 2, at x = 1*40/2+1 = 21.
  void GotoItem(int k) const {
    const int height = m_.Height > 0 ? m_.Height : 1;
    const int columns = m_.Columns > 0 ? m_.Columns : 1;
    const int c = (k - 1) / height;
    const int r = k - c * height;
    const int x = static_cast<int>(static_cast<int32_t>(c) * m_.Width / columns + 1);
    GotoXY(x, r);
  }

  // Item text is cut to the column width; a width of 0 or less shows nothing.
  std::string Text(int k) const {
    const std::string& s = m_.Items[k];
    return colWidth_ > 0 ? s.substr(0, colWidth_) : std::string();
  }

  // Blanks that bring the text to one less than the column width, so with width 17 a 5-character
  // item gets 11 blanks.
  std::string Filler(const std::string& text) const {
    const int n = colWidth_ - static_cast<int>(text.size()) - 1;
    return n > 0 ? std::string(n, ' ') : std::string();
  }

  void DrawAll() const {
    TextColor(m_.Fore);
    TextBackground(m_.Back);
    for (int k = 1; k <= m_.Count && k <= MaxMenuItems; ++k) {
      GotoItem(k);
      Write(" " + Text(k) + " ");
    }
  }

  // Redraws the item on the plain background with its filler, wiping any bar and marks, and leaves
  // the cursor at the item's start.
  void Unhighlight(int k) const {
    GotoItem(k);
    const int x = WhereX(), y = WhereY();
    TextBackground(m_.Back);
    const std::string t = Text(k);
    Write(" " + t + Filler(t) + " ");
    GotoXY(x, y);
  }

  // Draws the bar in the frame colour between marks 16 and 17 in the menu colour, blinking if
  // asked, with the text in capitals in BarFore.
  void Highlight(int k, bool blinking) const {
    GotoItem(k);
    const int x = WhereX(), y = WhereY();
    const uint8_t mark = static_cast<uint8_t>(m_.Fore + (blinking ? Blink : 0));
    TextBackground(m_.FrameBack);
    TextColor(mark);
    WriteChar(16);
    TextColor(m_.BarFore);
    const std::string t = UpperCase(Text(k));
    Write(t + Filler(t));
    TextColor(mark);
    WriteChar(17);
    TextColor(m_.Fore);
    GotoXY(x, y);
  }

  void MoveBar(int& current, int to) const {
    Unhighlight(current);
    current = to;
    Highlight(current, true);
  }

private:
  const MenuSpec& m_;
  int colWidth_;
};

} // namespace

int RunMenu(const MenuSpec& m, int& selected, uint8_t noWindow, WindowStack& stack,
            MenuKeyHandler handler) {
  CursorOn(false);
  const WindowSpec w = MenuWindow(m);
  OpenWindow(w, noWindow, stack);

  const MenuView view(m);
  // Item count held within 1..75 for moving and hot keys.
  const int count = m.Count < 1 ? 1 : (m.Count > MaxMenuItems ? MaxMenuItems : m.Count);
  view.DrawAll();

  // A bar outside the list starts on the nearest item.
  int current = selected < 1 ? 1 : (selected > count ? count : selected);
  view.Unhighlight(current);
  view.Highlight(current, true);

  char key = 0, scan = 0;
  bool finished = false;
  while (!finished) {
    key = static_cast<char>(ReadKey());
    // A zero key is an extended key whose scan code comes in a second read.
    scan = key == 0 ? static_cast<char>(ReadKey()) : 0;
    bool handled = false;

    if (handler != nullptr) {
      // Only the first of the eight slots matching both codes is offered; the handler may rewrite
      // key and scan, and the built-in keys below then act on the rewritten codes.
      for (uint8_t i = 1; i <= 8; ++i) {
        if (m.HandlerKeys[i] == key && m.HandlerScans[i] == scan) {
          if (handler(key, scan, i, m.MenuId, current)) handled = true;
          break;
        }
      }
    }

    const int height = m.Height;
    if (key == 0) {
      switch (static_cast<uint8_t>(scan)) {
      case Scan::Home:
        view.MoveBar(current, 1);
        handled = true;
        break;
      case Scan::Up:
        view.MoveBar(current, current == 1 ? count : current - 1);
        handled = true;
        break;
      case Scan::Down:
        view.MoveBar(current, current == count ? 1 : current + 1);
        handled = true;
        break;
      case Scan::End:
        view.MoveBar(current, count);
        handled = true;
        break;
      case Scan::Left:
        // Left and Right jump one column, staying put when that would leave the list; in a
        // one-column menu they do nothing but still raise no beep.
        if (m.Columns > 1) view.MoveBar(current, current - height < 1 ? current : current - height);
        handled = true;
        break;
      case Scan::Right:
        if (m.Columns > 1)
          view.MoveBar(current, current + height > count ? current : current + height);
        handled = true;
        break;
      default:
        break;
      }
    } else if (key == Key::Enter || key == Key::Esc) {
      finished = true;
      handled = true;
    } else {
      const char upper = key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
      int match = 0;
      // Keys are compared in capitals; if two items share a hot key the later item wins, and any
      // match ends the menu.
      for (int k = 1; k <= count; ++k)
        if (m.HotKeys[k] == upper) match = k;
      if (match != 0) {
        view.MoveBar(current, match);
        handled = true;
        finished = true;
      }
    }

    // Any key that neither the handler nor the menu used beeps.
    if (!handled) Beep();
  }

  selected = current;
  CursorOn(true);
  // Esc returns 0, though selected still keeps the bar's item; other endings redraw the bar with
  // still marks and return its number.
  if (key == Key::Esc) return 0;
  view.Highlight(current, false);
  return current;
}

void CloseMenu(const MenuSpec& m, WindowStack& stack) {
  CloseWindow(MenuWindow(m), stack);
}
