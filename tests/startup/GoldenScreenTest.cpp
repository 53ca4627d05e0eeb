// The start-up screens cell for cell: frames, titles, bottom lines, shadows,
// the pattern fill, and the colours of chosen cells.
#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "platform/Keyboard.h"
#include "platform/TextScreen.h"

namespace {

using Golden = std::array<const char*, 25>;

// One screen as the program left it at an idle turn.
struct Shot {
  // Rows joined by newlines; Showing searches this text, and ExpectText prints it when a row
  // differs.
  std::string Text; // 25 rows as UTF-8, each ended by a newline
  // Rows are rendered untrimmed, so trailing blanks and shadowed cells count in every comparison.
  std::vector<std::string> Rows;
  // One attribute per cell for all 2000 cells, row by row from the top left.
  std::vector<uint8_t> Attrs;
  // Text mode at the moment of the shot, compared with the mode that CONFIG.FIL should select.
  uint8_t Mode = 0;
  // Columns and rows are 1-based like the screen: cell (1, 1) is index 0, and (80, 25) is (24 *
  // 80) + 79 = 1999.
  uint8_t Attr(int col, int row) const { return Attrs[(row - 1) * 80 + (col - 1)]; }
  // Defaulted equality compares text, rows, attributes and mode together; Capture relies on it to
  // drop repeated screens.
  bool operator==(const Shot&) const = default;
};

// Copies the whole screen at one moment, so later drawing cannot change a kept shot.
Shot TakeShot() {
  Shot s;
  // TrimRows is off so each row keeps its full 80 cells, matching the 80-character golden rows.
  s.Rows = RenderRows(Screen(), {.TrimRows = false});
  for (const std::string& row : s.Rows)
    s.Text += row + "\n";
  // Rows are the outer loop, so push order matches the row-major index used by Attr.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      s.Attrs.push_back(ScreenAttr(col, row));
  // Read last, after the cells, from the same idle turn.
  s.Mode = CurrentTextMode();
  return s;
}

// One expected cell colour; What names the cell in the failure message.
struct AttrAt {
  int Col, Row;
  uint8_t Attr;
  const char* What;
};

// Colours by the standard palette: frame Fore on FrameBack, interior Fore on
// Back, the pattern FrameBack on Back, shadows over bright cells black on
// black, the bar's marks blinking.
constexpr uint8_t MainFrame = 0x1F, MainPattern = 0x71, WhiteBox = 0x70, BarText = 0x71,
                  BlinkMark = 0xF0, Shade = 0x00;

// clang-format off
const Golden FreshStart = {
    "┌────────Korell ── SPECIAL RECORDER VERSION ─ Veltrano (tm)   Ver 2.2b─────────┐",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒╒═══════════Main Menu═══════════╕▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒│►1. GO ONLINE                ◄ │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒│ 2. Review last DUAT Session   │ ▒┌───────SPECIAL RECORDER────────┐▒▒│",
    "│▒▒▒▒▒▒▒▒│ 3. View Stored Graphics Maps  │ ▒│ Korell Avionics Software      │ ▒│",
    "│▒▒▒▒▒▒▒▒│ 5. Communication Parameters   │ ▒│ 1400 Meridian Field Road      │ ▒│",
    "│▒▒▒▒▒▒▒▒│ 6. Macro Key Definitions      │ ▒│ Cedar Hollow, Kansas          │ ▒│",
    "│▒▒▒▒▒▒▒▒│ 7. Help on Using Veltrano     │ ▒│ Phone (316) 555-0123          │ ▒│",
    "│▒▒▒▒▒▒▒▒╞═══════════════════════════════╡ ▒└───────────────────────────────┘ ▒│",
    "│▒▒▒▒▒▒▒▒│ Hit Number, or ↑ ↓ and ◄─┘    │ ▒▒                                 ▒│",
    "│▒▒▒▒▒▒▒▒│     Press <Esc> to QUIT       │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒╘═══════════════════════════════╛ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒                                 ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "└──────── For Support Call Korell Avionics Software at (316) 555-0142 ─────────┘",
};

// The menu when only options 1 and 2 remain: the other entries read not available but keep their
// rows, so the menu's size and shadow do not change.
const Golden OnlyChoicesOneAndTwo = {
    "┌────────Korell ── SPECIAL RECORDER VERSION ─ Veltrano (tm)   Ver 2.2b─────────┐",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒╒═══════════Main Menu═══════════╕▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒│►1. GO ONLINE                ◄ │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒│ 2. Review last DUAT Session   │ ▒┌───────SPECIAL RECORDER────────┐▒▒│",
    "│▒▒▒▒▒▒▒▒│ *** not available ***         │ ▒│ Korell Avionics Software      │ ▒│",
    "│▒▒▒▒▒▒▒▒│ *** not available ***         │ ▒│ 1400 Meridian Field Road      │ ▒│",
    "│▒▒▒▒▒▒▒▒│ *** not available ***         │ ▒│ Cedar Hollow, Kansas          │ ▒│",
    "│▒▒▒▒▒▒▒▒│ *** not available ***         │ ▒│ Phone (316) 555-0123          │ ▒│",
    "│▒▒▒▒▒▒▒▒╞═══════════════════════════════╡ ▒└───────────────────────────────┘ ▒│",
    "│▒▒▒▒▒▒▒▒│ Hit Number, or ↑ ↓ and ◄─┘    │ ▒▒                                 ▒│",
    "│▒▒▒▒▒▒▒▒│     Press <Esc> to QUIT       │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒╘═══════════════════════════════╛ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒                                 ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "└──────── For Support Call Korell Avionics Software at (316) 555-0142 ─────────┘",
};

// The about box opened over the main menu. Its shadow falls on part of the menu's right edge and
// bottom line, and the menu's right bar mark shows beside it.
const Golden AboutOverMenu = {
    "┌────────Korell ── SPECIAL RECORDER VERSION ─ Veltrano (tm)   Ver 2.2b─────────┐",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒╒═══════════Main Menu═══════════╕▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒┌───Author/Program Information:────┐◄ │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒│                                  │  │ ▒┌───────SPECIAL RECORDER────────┐▒▒│",
    "│▒▒│ Author:      Korell Avionics     │  │ ▒│ Korell Avionics Software      │ ▒│",
    "│▒▒│                                  │  │ ▒│ 1400 Meridian Field Road      │ ▒│",
    "│▒▒│ DUAT session recorder            │  │ ▒│ Cedar Hollow, Kansas          │ ▒│",
    "│▒▒│  with in-line weather maps       │  │ ▒│ Phone (316) 555-0123          │ ▒│",
    "│▒▒│                                  │══╡ ▒└───────────────────────────────┘ ▒│",
    "│▒▒│     Press any Key to Continue    │  │ ▒▒                                 ▒│",
    "│▒▒└──────────────────────────────────┘  │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒     ╘═══════════════════════════════╛ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒                                 ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "└──────── For Support Call Korell Avionics Software at (316) 555-0142 ─────────┘",
};

// After a refused choice, the bar has moved onto the chosen unavailable entry on row 7, and the
// error box spans rows 21 to 23 over the pattern.
const Golden RefusedChoice = {
    "┌────────Korell ── SPECIAL RECORDER VERSION ─ Veltrano (tm)   Ver 2.2b─────────┐",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒╒═══════════Main Menu═══════════╕▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒│ 1. Go OnLine                  │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒│ 2. Review last DUAT Session   │ ▒┌───────SPECIAL RECORDER────────┐▒▒│",
    "│▒▒▒▒▒▒▒▒│ *** not available ***         │ ▒│ Korell Avionics Software      │ ▒│",
    "│▒▒▒▒▒▒▒▒│►*** NOT AVAILABLE ***       ◄ │ ▒│ 1400 Meridian Field Road      │ ▒│",
    "│▒▒▒▒▒▒▒▒│ *** not available ***         │ ▒│ Cedar Hollow, Kansas          │ ▒│",
    "│▒▒▒▒▒▒▒▒│ *** not available ***         │ ▒│ Phone (316) 555-0123          │ ▒│",
    "│▒▒▒▒▒▒▒▒╞═══════════════════════════════╡ ▒└───────────────────────────────┘ ▒│",
    "│▒▒▒▒▒▒▒▒│ Hit Number, or ↑ ↓ and ◄─┘    │ ▒▒                                 ▒│",
    "│▒▒▒▒▒▒▒▒│     Press <Esc> to QUIT       │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒╘═══════════════════════════════╛ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒                                 ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒╒══════════════════════════* * * ERROR * * *═══════════════════════════╕▒▒▒│",
    "│▒▒▒│          Option Not Available - Press any key to Continue            │▒▒▒│",
    "│▒▒▒╘══════════════════════════════════════════════════════════════════════╛▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "└──────── For Support Call Korell Avionics Software at (316) 555-0142 ─────────┘",
};

// The main screen through BIOS output: the same frames and text, but no pattern fill and no
// shadows, so every background cell is blank.
const Golden BiosOutput = {
    "┌────────Korell ── SPECIAL RECORDER VERSION ─ Veltrano (tm)   Ver 2.2b─────────┐",
    "│                                                                              │",
    "│        ╒═══════════Main Menu═══════════╕                                     │",
    "│        │►1. GO ONLINE                ◄ │                                     │",
    "│        │ 2. Review last DUAT Session   │  ┌───────SPECIAL RECORDER────────┐  │",
    "│        │ 3. View Stored Graphics Maps  │  │ Korell Avionics Software      │  │",
    "│        │ 5. Communication Parameters   │  │ 1400 Meridian Field Road      │  │",
    "│        │ 6. Macro Key Definitions      │  │ Cedar Hollow, Kansas          │  │",
    "│        │ 7. Help on Using Veltrano     │  │ Phone (316) 555-0123          │  │",
    "│        ╞═══════════════════════════════╡  └───────────────────────────────┘  │",
    "│        │ Hit Number, or ↑ ↓ and ◄─┘    │                                     │",
    "│        │     Press <Esc> to QUIT       │                                     │",
    "│        ╘═══════════════════════════════╛                                     │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "└──────── For Support Call Korell Avionics Software at (316) 555-0142 ─────────┘",
};
// The parameters form showing the default values, with the help box of the first field, Comm Port,
// laid over the form's left column and casting its own shadow.
const Golden ParametersForm = {
    "┌────────Korell ── SPECIAL RECORDER VERSION ─ Veltrano (tm)   Ver 2.2b─────────┐",
    "│▒▒▒╒══════════════Communication Parameters/Setup Information══════════════╕▒▒▒│",
    "│▒▒▒│ TERMINAL SETUP                      DIALING INFORMATION              │ ▒▒│",
    "│▒▒▒│         Comm Port [1]                 Dial Command [ATD            ] │ ▒▒│",
    "│▒▒▒│         Baud Rate [┌────────────────────────────────────────┐        │┐▒▒│",
    "│▒▒▒│            Parity [│ Enter the Communications Port that     │      ] ││ ▒│",
    "│▒▒▒│       Data Length [│ is connected to your modem.  Possible  │-0100 ] ││ ▒│",
    "│▒▒▒│         Stop Bits [│ choices are COM1, COM2, COM3, or COM4. │        ││ ▒│",
    "│▒▒▒│        Local Echo [└────────────────────────────────────────┘      ] ││ ▒│",
    "│▒▒▒│      Printer Port [1]                 Color or B&W [C]               │┘ ▒│",
    "│▒▒▒│  Print All OutPut [N]         Direct Video or BIOS [D]               │  ▒│",
    "│▒▒▒│ DECODER INFORMATION            EGA or VGA Graphics [Y]               │ ▒▒│",
    "│▒▒▒│     Use Decoder [N]  Decoder Drive and Path [               ]        │ ▒▒│",
    "│▒▒▒│ Command [                                                           ]│ ▒▒│",
    "│▒▒▒│         [                                                           ]│ ▒▒│",
    "│▒▒▒│    Auto Logon [N] Access Code [            ]  Password [            ]│ ▒▒│",
    "│▒▒▒│  Screen Width [80 ]   Lines per Page [22 ]                           │ ▒▒│",
    "│▒▒▒│    Decoded WX [N] Tail Number [       ]                              │ ▒▒│",
    "│▒▒▒│ MODEM INIT/HANGUP STRINGS                                            │ ▒▒│",
    "│▒▒▒│   Init String [~+++~~~ATE1 S7=60 S11=55 V1 X1 S0=0!~             ]   │ ▒▒│",
    "│▒▒▒│ Hangup String [~~~+++~~~ATH0!~                                   ]   │ ▒▒│",
    "│▒▒▒╞══════════════════════════════════════════════════════════════════════╡ ▒▒│",
    "│▒▒▒│       F10 = SAVE & EXIT  <Esc> = EXIT w/o Saving  F1 = HELP          │ ▒▒│",
    "│▒▒▒╘══════════════════════════════════════════════════════════════════════╛ ▒▒│",
    "└──────── For Support Call Korell Avionics Software at (316) 555-0142 ─────────┘",
};
// clang-format on

// clang-format off
const Golden HelpMenu = {
    "┌────────Korell ── SPECIAL RECORDER VERSION ─ Veltrano (tm)   Ver 2.2b─────────┐",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒╒═══════════Main Menu═══════════╕▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒│ 1. Go OnLine                  │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒│ 2. Review last DUAT Session   │ ▒┌───────SPECIAL RECORDER────────┐▒▒│",
    "│▒▒▒▒▒▒▒▒│ 3. View Stored Graphics Maps  │ ▒│ Korell Avionics Software      │ ▒│",
    "│▒▒▒▒▒▒▒▒│ 5. Communication Parameters   │ ▒│ 1400 Meridian Field Road      │ ▒│",
    "│▒▒▒▒▒▒▒▒│ ╒════Help on using Veltrano════╕▒│ Cedar Hollow, Kansas          │ ▒│",
    "│▒▒▒▒▒▒▒▒│►│►1. GENERAL HELP            ◄ │ │ Phone (316) 555-0123          │ ▒│",
    "│▒▒▒▒▒▒▒▒╞═│ 2. Communication Parameters  │ └───────────────────────────────┘ ▒│",
    "│▒▒▒▒▒▒▒▒│ │ 3. Online Help               │ ▒                                 ▒│",
    "│▒▒▒▒▒▒▒▒│ │ 4. Advanced Functions Help   │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒╘═│ 5. Troubleshooting Guide     │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒ ╞══════════════════════════════╡ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒│     Hit Option Number or     │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒│ ↑-Up ↓-Down and Press Enter  │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒│   ESC - Return to Previous   │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒╘══════════════════════════════╛ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒                                ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "└──────── For Support Call Korell Avionics Software at (316) 555-0142 ─────────┘",
};
// The help viewer over the help menu with the first topic at the top. The interior's last column
// holds the scroll arrow and the bar below it.
const Golden HelpTopic = {
    "┌────────Korell ── SPECIAL RECORDER VERSION ─ Veltrano (tm)   Ver 2.2b─────────┐",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│",
    "│▒▒▒▒▒▒▒▒╒═══════╒═══════════════════════General Help════════════════════════╕▒│",
    "│▒▒▒▒▒▒▒▒│ 1. Go │                 GENERAL HELP ON VELTRANO                 ↓│ │",
    "│▒▒▒▒▒▒▒▒│ 2. Rev│                                                          ▓│ │",
    "│▒▒▒▒▒▒▒▒│ 3. Vie│  Read this help with the cursor keys, PgUp and PgDn.     ▓│ │",
    "│▒▒▒▒▒▒▒▒│ 5. Com│  F3 jumps to the next topic, F4 to the previous one.     ▓│ │",
    "│▒▒▒▒▒▒▒▒│ ╒════H│  F7 prints the whole file, F8 prints the page shown.     ▓│ │",
    "│▒▒▒▒▒▒▒▒│►│►1. G│  Esc takes you back to the help menu.                    ▓│ │",
    "│▒▒▒▒▒▒▒▒╞═│ 2. C│                                                          ▓│ │",
    "│▒▒▒▒▒▒▒▒│ │ 3. O│  Topics in this file:                                    ▓│ │",
    "│▒▒▒▒▒▒▒▒│ │ 4. A│    What Veltrano does                                    ▓│ │",
    "│▒▒▒▒▒▒▒▒╘═│ 5. T│    Keys that work everywhere                             ▓│ │",
    "│▒▒▒▒▒▒▒▒▒ ╞═════│    Your first start                                      ▓│ │",
    "│▒▒▒▒▒▒▒▒▒▒│     │    The main menu                                         ▓│ │",
    "│▒▒▒▒▒▒▒▒▒▒│ ↑-Up│    1. Go OnLine                                          ▓│ │",
    "│▒▒▒▒▒▒▒▒▒▒│   ES│    2. Review last DUAT Session                           ▓│ │",
    "│▒▒▒▒▒▒▒▒▒▒╘═════│    3. View Stored Graphics Maps                          ▓│ │",
    "│▒▒▒▒▒▒▒▒▒▒▒     │    5. Communication Parameters                           ▓│ │",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒╞═══════════════════════════════════════════════════════════╡ │",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│  Home=To Top    {↑}=Up Line   PgUp=Page Up    F7=Print    │ │",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│  End =To Bottom {↓}=Down Line PgDn=Page Down     Info     │ │",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│  F3 = NEXT HELP TOPIC         F4 = PREVIOUS HELP TOPIC    │ │",
    "│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒╘═════════════════ Press {Esc} Key to Exit ═════════════════╛ │",
    "└──────── For Support Call Korell Avionics Software at (316) 555-0142 ─────────┘",
};
// clang-format on

class GoldenScreenTest : public StartupTest {
protected:
  // Runs the program and keeps every distinct screen it waited on. A run that
  // cannot leave (Esc refused) is cut off once its keys are used up.
  void Capture(std::vector<std::string> params) {
    // Thrown only by the stuck handler, to unwind out of RunVeltran when a run cannot end by
    // itself.
    struct Stuck {};
    Shots.clear();
    // Past a limit of 200, the handler throws, which ends runs such as those where Esc is refused.
    SetStuckLimit(200);
    SetStuckHandler([] { throw Stuck{}; });
    // argv[0] is the program name and the parameters follow. The pointers into params stay valid
    // because params is neither resized nor destroyed before RunVeltran returns.
    std::vector<char*> argv{const_cast<char*>("veltran")};
    for (std::string& p : params)
      argv.push_back(p.data());
    // At each idle turn a shot is taken and kept only when it differs from the last kept one, so a
    // screen waited on many times is stored once.
    SetIdleHook([this] {
      Shot now = TakeShot();
      // Only the previous shot is compared, so a screen that returns later, such as the menu after
      // a box closes, is stored again; the about tests depend on that.
      if (Shots.empty() || !(Shots.back() == now)) Shots.push_back(std::move(now));
    });
    // A Stuck throw is the expected end of a cut-off run, not a failure; every shot taken before
    // it stays in Shots.
    try {
      RunVeltran(static_cast<int>(argv.size()), argv.data());
    } catch (const Stuck&) {
    }
    // Both hooks are cleared so that later code never calls into this object or throws Stuck
    // outside this try.
    SetIdleHook(nullptr);
    SetStuckHandler(nullptr);
  }

  // The first screen kept that shows the text (UTF-8).
  const Shot* Showing(const std::string& text) const {
    // Searches in capture order, so the earliest screen showing the text wins; returns nullptr
    // when no screen shows it.
    for (const Shot& s : Shots)
      if (s.Text.find(text) != std::string::npos) return &s;
    return nullptr;
  }

  // Compares row by row so that each wrong row is reported with its number, then prints the whole
  // screen once if any row differed.
  static void ExpectText(const Shot& shot, const Golden& golden) {
    bool same = true;
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(shot.Rows[row - 1], golden[row - 1]) << "row " << row;
      same = same && shot.Rows[row - 1] == golden[row - 1];
    }
    if (!same) ADD_FAILURE() << "the whole screen:\n" << shot.Text;
  }

  // Values are printed as int so that a failure shows attribute numbers rather than raw
  // characters.
  static void ExpectColours(const Shot& shot, std::initializer_list<AttrAt> cells) {
    for (const AttrAt& c : cells)
      EXPECT_EQ(static_cast<int>(shot.Attr(c.Col, c.Row)), static_cast<int>(c.Attr))
          << c.What << " at column " << c.Col << ", row " << c.Row;
  }

  // Screens kept by the last Capture, in the order they were first shown.
  std::vector<Shot> Shots;
};

// Cells every direct-output colour screen shares: the main window, the
// contact box and its shadow.
const std::initializer_list<AttrAt> MainScreenCells = {
    {1, 1, MainFrame, "main frame corner"},
    {10, 1, MainFrame, "main title"},
    {80, 25, MainFrame, "main bottom corner"},
    {10, 25, MainFrame, "blank before the footer"},
    {11, 25, MainFrame, "footer"},
    {2, 2, MainPattern, "pattern"},
    {79, 24, MainPattern, "pattern, last cell"},
    {45, 5, WhiteBox, "contact frame"},
    {53, 5, WhiteBox, "contact title"},
    {47, 6, WhiteBox, "contact line in raw black"},
    {76, 9, WhiteBox, "contact interior"},
    {46, 11, Shade, "contact shadow row"},
    {78, 6, Shade, "contact shadow column"},
    {78, 11, Shade, "contact shadow corner"},
    {45, 11, MainPattern, "left of the contact shadow row"},
    {78, 5, MainPattern, "above the contact shadow column"},
};

TEST_F(GoldenScreenTest, FreshStartShowsTheMainScreenAndMenu) {
  // Esc (27) is queued so the run ends. The first kept shot is then the menu waiting for its first
  // key.
  ScriptKeyAfter(5, 27);
  Capture({});
  ASSERT_FALSE(Shots.empty());
  const Shot& menu = Shots.front(); // the first wait is the menu's
  // A fresh start with no CONFIG.FIL written by this test is expected in colour mode 3.
  EXPECT_EQ(menu.Mode, 3);
  ExpectText(menu, FreshStart);
  ExpectColours(menu, MainScreenCells);
  // Both ends of the bar blink while its text and filler use BarText. The menu's shadow spans row
  // 14 and column 43, and the cells just outside that shadow keep the pattern colour.
  ExpectColours(menu, {{10, 3, WhiteBox, "menu frame"},
                       {22, 3, WhiteBox, "menu title"},
                       {11, 4, BlinkMark, "bar's left mark"},
                       {12, 4, BarText, "bar text"},
                       {39, 4, BarText, "bar's filler"},
                       {40, 4, BlinkMark, "bar's right mark"},
                       {41, 4, WhiteBox, "right of the bar"},
                       {12, 5, WhiteBox, "item"},
                       {10, 10, WhiteBox, "separator junction"},
                       {12, 11, WhiteBox, "bottom line"},
                       {11, 14, Shade, "menu shadow row"},
                       {43, 4, Shade, "menu shadow column"},
                       {43, 14, Shade, "menu shadow corner"},
                       {10, 14, MainPattern, "left of the menu shadow row"},
                       {43, 3, MainPattern, "above the menu shadow column"}});
}

TEST_F(GoldenScreenTest, UnavailableChoicesReadNotAvailable) {
  Capture({"/O12"}); // Esc is refused: the run is cut off
  ASSERT_FALSE(Shots.empty());
  // No keys are scripted: Esc is refused, and the run ends through the stuck limit. The first kept
  // shot is still the menu.
  ExpectText(Shots.front(), OnlyChoicesOneAndTwo);
  ExpectColours(Shots.front(), MainScreenCells);
  // Unavailable entries keep the plain box colour, and the bar still starts on entry 1.
  ExpectColours(Shots.front(),
                {{12, 6, WhiteBox, "not available entry"}, {11, 4, BlinkMark, "bar's left mark"}});
}

TEST_F(GoldenScreenTest, AboutBoxOverTheMenu) {
  // Alt-I arrives as a zero character with its scan code. A blank then closes the box, and Esc
  // leaves the program.
  ScriptKeyAfter(5, 0, Scan::AltI);
  ScriptKeyAfter(100, ' ');
  ScriptKeyAfter(5, 27);
  Capture({});
  // Found by its title, because the about screen is not the first kept shot.
  const Shot* about = Showing("Author/Program Information:");
  ASSERT_NE(about, nullptr);
  ExpectText(*about, AboutOverMenu);
  ExpectColours(*about, MainScreenCells);
  // On the second text row, columns 19 to 33 are white and the cells on either side yellow, with
  // the same blue background. The box's shadow falls on the pattern, on the menu's bottom edge and
  // on the menu itself, while the bar's right mark beside the box still blinks.
  ExpectColours(*about, {{4, 4, 0x5E, "about frame"},
                         {8, 4, 0x5E, "about title"},
                         {6, 6, 0x1E, "about text"},
                         {18, 6, 0x1E, "before the author"},
                         {19, 6, 0x1F, "author in white"},
                         {33, 6, 0x1F, "author's last letter"},
                         {34, 6, 0x1E, "after the author"},
                         {10, 11, 0x1E, "press any key"},
                         {5, 13, Shade, "about shadow over the pattern"},
                         {10, 13, Shade, "about shadow over the menu's bottom edge"},
                         {40, 5, Shade, "about shadow over the menu"},
                         {40, 13, Shade, "about shadow corner"},
                         {40, 4, BlinkMark, "bar's right mark beside the box"}});
  // Closing the box gives back the menu screen cell for cell.
  EXPECT_TRUE(Shots.back() == Shots.front()) << Shots.back().Text;
}

TEST_F(GoldenScreenTest, RefusedChoiceShowsTheErrorBoxOverTheMenu) {
  // '5' picks an entry that /O012 leaves unavailable, because only flags 0, 1 and 2 are set. A
  // blank dismisses the error, and Esc quits.
  ScriptKeyAfter(5, '5');
  ScriptKeyAfter(100, ' ');
  ScriptKeyAfter(5, 27);
  Capture({"/O012"});
  // The first kept screen that shows the error text.
  const Shot* error = Showing("Option Not Available");
  ASSERT_NE(error, nullptr);
  ExpectText(*error, RefusedChoice);
  ExpectColours(*error, MainScreenCells);
  // The error box casts no shadow, so the cell to its right keeps the pattern colour. The refused
  // entry now holds the bar with steady marks in the box colour, and entry 1 has lost its marks.
  ExpectColours(*error, {{5, 21, 0x4F, "error frame"},
                         {32, 21, 0x4F, "error title"},
                         {6, 22, 0x4F, "error interior"},
                         {16, 22, 0x4F, "error text"},
                         {76, 23, 0x4F, "error bottom corner"},
                         {77, 22, MainPattern, "no shadow beside the error box"},
                         {11, 7, WhiteBox, "chosen entry's steady mark"},
                         {12, 7, BarText, "chosen entry"},
                         {40, 7, WhiteBox, "chosen entry's steady right mark"},
                         {11, 4, WhiteBox, "entry 1 no longer marked"}});
}

TEST_F(GoldenScreenTest, BlackAndWhiteBiosScreen) {
  // "BB" selects BIOS output and black and white, so the first screen uses the BiosOutput text and
  // mode 2.
  WriteBytes("CONFIG.FIL", "BB\r\n");
  ScriptKeyAfter(5, 0, Scan::AltI);
  ScriptKeyAfter(100, ' ');
  ScriptKeyAfter(5, 27);
  Capture({});
  ASSERT_FALSE(Shots.empty());
  EXPECT_EQ(Shots.front().Mode, 2);
  // Blue, Black and Magenta are black; LightGray stays; White is white.
  ExpectText(Shots.front(), BiosOutput);
  // The interior without pattern and the cells where shadows would fall share one colour, 0x7F, so
  // no shadow is drawn anywhere. The bar's marks still blink.
  ExpectColours(Shots.front(), {{1, 1, 0x0F, "main frame"},
                                {10, 1, 0x0F, "main title"},
                                {11, 25, 0x0F, "footer"},
                                {2, 2, 0x7F, "interior without pattern"},
                                {45, 5, WhiteBox, "contact frame"},
                                {47, 6, WhiteBox, "contact line"},
                                {46, 11, 0x7F, "no contact shadow"},
                                {78, 6, 0x7F, "no contact shadow"},
                                {10, 3, WhiteBox, "menu frame"},
                                {11, 4, BlinkMark, "bar's left mark"},
                                {12, 4, 0x70, "bar text, blue turned black"},
                                {40, 4, BlinkMark, "bar's right mark"},
                                {43, 4, 0x7F, "no menu shadow"},
                                {11, 14, 0x7F, "no menu shadow"}});
  // The about box goes through the BIOS too: no shadow, and closing it
  // gives back the menu screen cell for cell.
  const Shot* about = Showing("Author/Program Information:");
  // The about box must appear in this run too; only then are its colours and the return to the
  // menu checked.
  ASSERT_NE(about, nullptr);
  // Column 40 of row 5 would lie under the box's shadow in direct output; here it keeps the box
  // colour.
  EXPECT_EQ(static_cast<int>(about->Attr(40, 5)), 0x70) << "no shadow over the menu";
  EXPECT_EQ(static_cast<int>(about->Attr(4, 4)), 0x0F) << "about frame: yellow on magenta";
  EXPECT_EQ(static_cast<int>(about->Attr(6, 6)), 0x0F) << "about text: yellow on blue";
  // The last kept screen, after the box closed, must equal the first, including every attribute.
  EXPECT_TRUE(Shots.back() == Shots.front()) << Shots.back().Text;
}

TEST_F(GoldenScreenTest, BiosOutputLeavesOutShadowsAndPattern) {
  WriteBytes("CONFIG.FIL", "bc\r\n"); // letters count as they stand
  ScriptKeyAfter(5, 27);
  Capture({});
  ASSERT_FALSE(Shots.empty());
  // Mode 3 is expected: lower-case letters do not choose black and white, and the colour
  // attributes stay, while the layout is the BiosOutput one.
  EXPECT_EQ(Shots.front().Mode, 3);
  ExpectText(Shots.front(), BiosOutput);
  // The frame keeps its colour-mode attribute, as in direct output; only the pattern and shadows
  // are missing.
  ExpectColours(Shots.front(), {{1, 1, MainFrame, "main frame"},
                                {10, 1, MainFrame, "main title"},
                                {11, 25, MainFrame, "footer"},
                                {2, 2, 0x7F, "interior without pattern"},
                                {45, 5, WhiteBox, "contact frame"},
                                {46, 11, 0x7F, "no contact shadow"},
                                {78, 11, 0x7F, "no contact shadow"},
                                {11, 4, BlinkMark, "bar's left mark"},
                                {12, 4, BarText, "bar text"},
                                {43, 4, 0x7F, "no menu shadow"},
                                {43, 14, 0x7F, "no menu shadow"}});
}

} // namespace

TEST_F(GoldenScreenTest, ParametersFormWithTheFirstFieldsHelp) {
  // '5' opens the parameters form, whose first screen already shows the first field's help. The
  // two Esc keys back out of the form and then the program.
  ScriptKeyAfter(5, '5');
  ScriptKeyAfter(5, 27);
  ScriptKeyAfter(5, 27);
  Capture({});
  // Found by the form's title, the first screen showing it.
  const Shot* form = Showing("Communication Parameters/Setup Information");
  ASSERT_NE(form, nullptr);
  ExpectText(*form, ParametersForm);
  // Values are white on the blue of the labels and brackets, from the opening to the closing
  // bracket. The form's shadow turns the pattern black and the main frame's bottom row 0x07, and
  // the help box's shadow falls on the form the same way.
  ExpectColours(*form, {{5, 2, 0x5E, "form frame"},
                        {20, 2, 0x5E, "form title"},
                        {7, 3, 0x1E, "section heading"},
                        {15, 4, 0x1E, "label"},
                        {25, 4, 0x1E, "bracket"},
                        {26, 4, 0x1F, "value"},
                        {27, 4, 0x1E, "closing bracket"},
                        {22, 20, 0x1F, "init string"},
                        {71, 20, 0x1F, "init string's last cell"},
                        {72, 20, 0x1E, "init string's closing bracket"},
                        {13, 23, 0x5E, "bottom line"},
                        {77, 3, Shade, "form shadow over the pattern"},
                        {7, 25, 0x07, "form shadow over the main frame"},
                        {26, 5, 0x70, "help frame"},
                        {28, 6, 0x70, "help text"},
                        {68, 6, 0x07, "help shadow over the form"},
                        {28, 10, 0x07, "help shadow row"}});
}

// The help menu over the main menu, then the first topic in the help
// viewer: text 57 wide with the scroll bar in the interior's last column.
TEST_F(GoldenScreenTest, HelpMenuAndTheFirstHelpTopic) {
  // The help viewer reads its topics from VELTRANO.HP1, which is copied from the source data into
  // the working folder before the run.
  std::filesystem::copy_file(std::filesystem::path(VELTRAN_SOURCE_DIR) / "data" / "VELTRANO.HP1",
                             File("VELTRANO.HP1"));
  // '7' opens the help menu and '1' the first topic. Three Esc keys back out of the viewer, the
  // help menu and the program.
  ScriptKeyAfter(5, '7');
  ScriptKeyAfter(5, '1');
  ScriptKeyAfter(5, 27);
  ScriptKeyAfter(5, 27);
  ScriptKeyAfter(5, 27);
  Capture({});
  // Each screen is found by a title that first appears on it: the help menu's frame title, then
  // the viewer's.
  const Shot* menu = Showing("Help on using Veltrano");
  const Shot* topic = Showing("General Help");
  // Both screens must have been shown before either is compared.
  ASSERT_TRUE(menu && topic);
  ExpectText(*menu, HelpMenu);
  ExpectText(*topic, HelpTopic);
  // The help text runs to column 75. Column 77 holds the scroll marker on row 4 and the bar
  // beneath it, each in its own colour, and column 78 is the viewer's right frame.
  ExpectColours(*topic, {{18, 3, 0x5E, "viewer frame"},
                         {20, 5, 0x1E, "help text"},
                         {75, 5, 0x1E, "help text's last column"},
                         {77, 4, 0x70, "scroll bar marker"},
                         {77, 5, 0x07, "scroll bar"},
                         {78, 4, 0x5E, "viewer frame's right side"}});
}
