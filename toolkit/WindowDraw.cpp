// Framed pop-up windows: the area underneath is saved on open and put back
// on close, strictly last in, first out.
#include <string>

#include "platform/Console.h"
#include "platform/TextScreen.h"
#include "toolkit/Windows.h"

namespace {

// OpenWindow refuses once Count reaches this. Count starts at 1, so levels 2 to 15 hold at most 14
// open windows.
constexpr int MaxLevel = 15;

// Frame characters: top-left, top-right, bottom-left, bottom-right,
// horizontal, vertical, left junction, right junction.
constexpr uint8_t FrameChars[5][8] = {
    {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3, 0xC6, 0xB5},
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xC7, 0xB6},
};

struct Rect {
  // Inclusive edges, so Left 5 and Right 77 give 73 columns.
  int Left, Top, Right, Bottom; // screen, from 1, inclusive
  int Cols() const { return Right - Left + 1; }
  int Rows() const { return Bottom - Top + 1; }
};

bool OnScreen(int col, int row) {
  return col >= 1 && col <= ScreenCols && row >= 1 && row <= ScreenRows;
}

// The frame plus the shadow column; in direct mode also the shadow row, in
// BIOS mode the column left of the frame instead.
Rect SavedArea(const WindowSpec& w) {
  // r is one column past the frame's right edge (Left + Width + 1), which is the shadow column.
  // bottom is the frame's bottom row. For ViewerWindow (Top 3, Height 16, ExtraLines 3), bottom is
  // 23, and direct mode saves through row 24.
  const int l = w.Left, t = w.Top, r = w.Left + w.Width + 2;
  const int bottom = w.Top + w.Height + w.ExtraLines + 1;
  if (DirectVideo) return {l, t, r, bottom + 1};
  return {l - 1, t, r, bottom};
}

// Puts a cell the way the output path in use writes frames.
void PutFrameCell(int col, int row, uint8_t ch, uint8_t attr) {
  // Cells off the screen are dropped. The direct path takes 0-based positions and the BIOS path
  // 1-based ones.
  if (!OnScreen(col, row)) return;
  if (DirectVideo) {
    PokeCell(col - 1, row - 1, ch, attr);
  } else {
    GotoXY(col, row);
    BiosWriteCell(ch, attr);
  }
}

void SaveRect(const Rect& a, uint16_t* buf) {
  // Resets the viewport to the whole screen so that GotoXY takes absolute positions.
  if (!DirectVideo) Window(1, 1, ScreenCols, ScreenRows);
  for (int row = a.Top; row <= a.Bottom; ++row) {
    // buf advances for every cell, off-screen ones included, so the layout matches RestoreRect
    // walking the same Rect.
    for (int col = a.Left; col <= a.Right; ++col, ++buf) {
      if (!OnScreen(col, row)) continue;
      uint8_t ch, attr;
      if (DirectVideo) {
        Cell c = PeekCell(col - 1, row - 1);
        ch = c.Ch, attr = c.Attr;
      } else {
        GotoXY(col, row);
        BiosReadCell(ch, attr);
      }
      *buf = static_cast<uint16_t>(ch * 256 + attr);
    }
  }
}

// Must walk the same Rect that SaveRect filled. CloseWindow rebuilds it from its spec, so that
// spec and DirectVideo must match those used at open.
void RestoreRect(const Rect& a, const uint16_t* buf) {
  if (!DirectVideo) Window(1, 1, ScreenCols, ScreenRows);
  for (int row = a.Top; row <= a.Bottom; ++row) {
    for (int col = a.Left; col <= a.Right; ++col, ++buf) {
      if (OnScreen(col, row))
        PutFrameCell(col, row, static_cast<uint8_t>(*buf >> 8), static_cast<uint8_t>(*buf));
    }
  }
}

// Shades the row under the frame and the column right of it, each starting one cell in. GetCell
// takes a 0-based column and a 1-based row. Each cell is rewritten with its own character over
// ShadowBack; the text colour is black or light grey depending on the cell's old attribute.
void DrawShadow(const WindowSpec& w) {
  const int l = w.Left, right = w.Left + w.Width + 2;
  const int bottom = w.Top + w.Height + w.ExtraLines + 2;
  TextBackground(w.ShadowBack);
  auto shade = [](int col, int row) {
    if (!OnScreen(col, row)) return;
    uint8_t ch, attr;
    GetCell(col - 1, row, ch, attr);
    TextColor(attr == 0 || attr > 0x6F ? Palette[Black] : Palette[LightGray]);
    if (ch >= 0xB0 && ch <= 0xB2) ch = ' ';
    PutText(col - 1, row, std::string(1, static_cast<char>(ch)));
  };
  for (int col = l + 1; col <= right; ++col)
    shade(col, bottom);
  for (int row = w.Top + 1; row <= bottom; ++row)
    shade(right, row);
}

void DrawFrame(const WindowSpec& w) {
  // Styles above 4 fall back to style 1.
  const uint8_t* fc = FrameChars[w.FrameStyle <= 4 ? w.FrameStyle : 1];
  const int l = w.Left, r = w.Left + w.Width + 1, t = w.Top;
  const int n = w.ExtraLines;
  // The separator lies under the Height interior rows. With ExtraLines 0 it is the bottom row, and
  // the n > 0 test keeps the ordinary corners there. For ViewerWindow the separator is row 20 and
  // the bottom row 23.
  const int separator = t + w.Height + 1, bottom = t + w.Height + n + 1;
  // Background (low three bits) in the high nibble, foreground in the low: FrameBack 5 and Fore 14
  // give 0x5E.
  const uint8_t attr = static_cast<uint8_t>((w.FrameBack & 7) * 16 + w.Fore);
  if (!DirectVideo) Window(1, 1, ScreenCols, ScreenRows);
  for (int row = t; row <= bottom; ++row) {
    if (row == t || row == separator || row == bottom) {
      uint8_t leftEnd = row == t ? fc[0] : fc[2];
      uint8_t rightEnd = row == t ? fc[1] : fc[3];
      if (n > 0 && row == separator) {
        leftEnd = fc[6];
        rightEnd = fc[7];
      }
      PutFrameCell(l, row, leftEnd, attr);
      for (int col = l + 1; col < r; ++col)
        PutFrameCell(col, row, fc[4], attr);
      PutFrameCell(r, row, rightEnd, attr);
    } else {
      PutFrameCell(l, row, fc[5], attr);
      PutFrameCell(r, row, fc[5], attr);
    }
  }
}

void FillPattern(const WindowSpec& w) {
  const uint8_t attr = static_cast<uint8_t>((w.Back & 7) * 16 + w.FrameBack);
  for (int row = w.Top + 1; row <= w.Top + w.Height; ++row)
    for (int col = w.Left + 1; col <= w.Left + w.Width; ++col)
      if (OnScreen(col, row)) PokeCell(col - 1, row - 1, 0xB1, attr);
}

// Order matters: shadow first, then the frame box cleared in FrameBack, then frame, title, lines
// and footer, and last the viewport narrowed to the interior and cleared in Back. Later output
// therefore stays inside the frame.
void DrawWindow(const WindowSpec& w) {
  const int l = w.Left, t = w.Top, width = w.Width, h = w.Height, n = w.ExtraLines;
  if (w.Shadow != 0 && DirectVideo) DrawShadow(w);

  Window(l, t, l + width + 1, t + h + n + 1);
  TextBackground(w.FrameBack);
  ClrScr();
  TextColor(w.Fore);
  if (w.FrameStyle != 0) {
    DrawFrame(w);
    if (!DirectVideo) {
      Window(l, t, l + width + 1, t + h + n + 1);
      GotoXY(1, 1);
    }
  }

  if (!w.Title.empty()) {
    const int len = static_cast<int>(w.Title.size());
    int x = 2;
    // Align 3 centres: width 70 with the 16-letter "View Report File" gives x = (72 - 16) / 2 + 1
    // = 29. Align 1 puts it at width - len - 1; any other value gives 2.
    if (w.TitleAlign == 3)
      x = (width + 2 - len) / 2 + 1;
    else if (w.TitleAlign == 1)
      x = width - len - 1;
    GotoXY(x, 1);
    Write(w.Title);
  }

  if (n > 0) {
    // Only the rows between separator and bottom edge take lines.
    int row = h + 3, left = n - 1;
    for (const std::string& line : w.Lines) {
      if (line.empty() || left == 0) continue;
      GotoXY((width + 2 - static_cast<int>(line.size())) / 2, row++);
      Write(line);
      --left;
    }
  }

  if (!w.Footer.empty()) {
    const std::string text = " " + w.Footer + " ";
    // PutText takes a 0-based column on the absolute bottom frame row. Width 70, Left 5 and " OK "
    // give (72 - 4) / 2 + 5 - 1 = 38.
    const int col0 = (width + 2 - static_cast<int>(text.size())) / 2 + l - 1;
    TextBackground(w.FrameBack);
    TextColor(w.Fore);
    if (col0 >= 0) PutText(static_cast<uint16_t>(col0), static_cast<uint16_t>(t + h + n + 1), text);
  }

  Window(l + 1, t + 1, l + width, t + h);
  TextColor(w.Fore);
  TextBackground(w.Back);
  ClrScr();
  if (w.Pattern != 0 && DirectVideo) FillPattern(w);
}

void ActivateLevel(const WindowStack& stack, int n) {
  // Level 1 is the bare screen: its viewport is the whole screen rather than
  // whatever window was drawn last.
  if (n <= 1)
    Window(1, 1, ScreenCols, ScreenRows);
  else
    Window(stack.ViewLeft[n], stack.ViewTop[n], stack.ViewRight[n] - 1, stack.ViewBottom[n] - 1);
  TextColor(static_cast<uint8_t>(stack.ViewFore[n]));
  TextBackground(static_cast<uint8_t>(stack.ViewBack[n]));
}

} // namespace

void OpenWindow(const WindowSpec& w, uint8_t skip, WindowStack& stack) {
  if (skip != 0) return;
  // Past the last level nothing is opened; the matching close is ignored.
  if (stack.Count >= MaxLevel) {
    ++stack.Refused;
    return;
  }
  // n is the new level; all the per-level arrays are filled at index n.
  const int n = ++stack.Count;
  stack.ViewLeft[n] = w.Left + 1;
  stack.ViewTop[n] = w.Top + 1;
  stack.ViewRight[n] = w.Left + w.Width + 1;
  stack.ViewBottom[n] = w.Top + w.Height + 1;
  stack.ViewHeight[n] = w.Height;
  stack.ViewFore[n] = w.Fore;
  stack.ViewBack[n] = w.Back;

  const Rect area = SavedArea(w);
  // The area is saved before drawing, so closing can put back what lay underneath.
  stack.Saved[n] = std::make_unique<uint16_t[]>(static_cast<size_t>(area.Cols()) * area.Rows());
  SaveRect(area, stack.Saved[n].get());
  DrawWindow(w);
}

void CloseWindow(const WindowSpec& w, WindowStack& stack) {
  // Refused opens are paid back first, so their closes leave real windows open.
  if (stack.Refused > 0) {
    --stack.Refused;
    return;
  }
  const int n = stack.Count;
  // Level 1 is the bare screen and is never closed.
  if (n < 2) return;
  if (stack.Saved[n]) RestoreRect(SavedArea(w), stack.Saved[n].get());
  stack.Saved[n].reset();
  // The level below is reactivated before Count drops, restoring its viewport and colours.
  ActivateLevel(stack, n - 1);
  stack.Count = static_cast<uint16_t>(n - 1);
}

void ActivateTopWindow(WindowStack& stack) {
  // Count cannot exceed MaxLevel through OpenWindow, so this normally reactivates the top level.
  if (stack.Count <= MaxLevel) ActivateLevel(stack, stack.Count);
}
