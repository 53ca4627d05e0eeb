// Whole screens of the installer at each stop where it waits for the pilot,
// row by row, with the colours of chosen cells.
#include <vector>

#include "InstallerFixture.h"
#include "installer/Vsetup.h"
#include "platform/TextScreen.h"

namespace {

// One line per row as the screen shows it, blanks at the row's end dropped,
// after a first newline (the goldens open with one).
std::string Render(const TextScreen& screen) {
  // Both the rendering and every golden begin with a newline, because each raw string opens with a
  // line break right after R"(. The first getline in the comparison therefore reads an empty row 0
  // from each side, and the screen's top row lines up as row 1.
  return "\n" + RenderScreen(screen);
}

// clang-format off
const char* const FormWithSourceHelp = R"(
┌─────────Korell   Veltrano Hard Drive Installation Program  Ver. 2.2a─────────┐
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒╒═Enter your Source and Destination Drives for Installation══╕▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│        Source    [A]                                       │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                   ┌─────────────────────────────────────────────┐▒▒▒▒▒▒▒▒▒▒│
│▒│                   │ Enter the Drive Letter where your Veltrano  │ ▒▒▒▒▒▒▒▒▒│
│▒│   Destination    [│ diskette is located (Either A or B).  Press │ ▒▒▒▒▒▒▒▒▒│
│▒│                   │ ENTER or RETURN to Continue.                │ ▒▒▒▒▒▒▒▒▒│
│▒│                   └─────────────────────────────────────────────┘ ▒▒▒▒▒▒▒▒▒│
│▒│                                                            │      ▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒╞════════════════════════════════════════════════════════════╡ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│  Press the F10 Key to Begin     Press {Esc} Key to Exit    │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒╘════════════════════════════════════════════════════════════╛ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒                                                              ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
└─── If you have any problems, please call Korell Support at (316) 555-0147 ───┘
)";

// The source field has been accepted and the cursor has moved to the destination field, whose help
// pop-up now covers the lower form. The field runs from column 23 to column 47 of row 8, 25 cells
// counted from the C of C:\VELTRANO, with the closing bracket at 48 kept in form colours. The
// destination case checks exactly those three cells.
const char* const DestinationHelp = R"(
┌─────────Korell   Veltrano Hard Drive Installation Program  Ver. 2.2a─────────┐
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒╒═Enter your Source and Destination Drives for Installation══╕▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│        Source    [A]                                       │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│   Destination    [C:\VELTRANO              ]               │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                   ┌──────────────────────────────────────────────┐▒▒▒▒▒▒▒▒▒│
│▒│                   │ Enter the Destination Drive and Subdirectory │ ▒▒▒▒▒▒▒▒│
│▒│                   │ you would like your Veltrano files to be     │ ▒▒▒▒▒▒▒▒│
│▒│                   │ located. (Ex. C:\VELTRANO)                   │ ▒▒▒▒▒▒▒▒│
│▒╞═══════════════════└──────────────────────────────────────────────┘ ▒▒▒▒▒▒▒▒│
│▒│  Press the F10 Key to Begin     Press {Esc} Key to Exit    │       ▒▒▒▒▒▒▒▒│
│▒╘════════════════════════════════════════════════════════════╛ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒                                                              ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
└─── If you have any problems, please call Korell Support at (316) 555-0147 ───┘
)";

// The form with no help box and the yes/no question drawn over its bottom frame. Counting row 14:
// the frame bar is at column 3, "Press the F10 Key to Begin" fills 6 to 31, the double border is
// at 36, "Do you want to Continue?" runs from 38 to 61 and the brackets are at 63 and 65, so the
// checked cursor sits at column 64.
const char* const ContinueQuestion = R"(
┌─────────Korell   Veltrano Hard Drive Installation Program  Ver. 2.2a─────────┐
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒╒═Enter your Source and Destination Drives for Installation══╕▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│        Source    [A]                                       │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│   Destination    [C:\VELTRANO              ]               │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒╞════════════════════════════════╔═══════════════════════════════╗▒▒▒▒▒▒▒▒▒▒▒│
│▒│  Press the F10 Key to Begin    ║ Do you want to Continue? [ ]  ║ ▒▒▒▒▒▒▒▒▒▒│
│▒╘════════════════════════════════║        Y - Yes, N - No        ║ ▒▒▒▒▒▒▒▒▒▒│
│▒▒                                ╚═══════════════════════════════╝ ▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒                                 ▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
└─── If you have any problems, please call Korell Support at (316) 555-0147 ───┘
)";

// Taken from the NoProgramLater diskette while the retry question for the absent program file is
// open. The copying box shows five text rows, 11 to 15. On row 11 the text starts at column 4 and
// ends with C:\VELTRANO at 45, so the four dots for the 10,000-byte file fill 46 to 49 and column
// 50 stays blank, which the cell checks pin down.
const char* const CopyingMidway = R"(
┌─────────Korell   Veltrano Hard Drive Installation Program  Ver. 2.2a─────────┐
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒╒═Enter your Source and Destination Drives for Installation══╕▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│        Source    [A]                                       │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│   Destination    [C:\VELTRANO              ]               │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒┌────────────────────────────Copying Files:────────────────────────────┐▒▒▒▒▒│
│▒│Copying VELTRANO.HP2 from A to C:\VELTRANO....                        │ ▒▒▒▒│
│▒│Copying VELTRANO.HP1 from A to C:\VELTRANO.                           │ ▒▒▒▒│
│▒│Copying VELTRANO.HP4 from A to C:\VELTRANO..                          │ ▒▒▒▒│
│▒│Copying VELTRANO.HP5 from A to C:\VELTRANO..                          │ ▒▒▒▒│
│▒│Copying VELTRAN.EXE from A to C:\VELTRANO                             │ ▒▒▒▒│
│▒└──────────────────────────────────────────────────────────────────────┘ ▒▒▒▒│
│▒▒      ╔════════════════════════════════════════════════════════════╗    ▒▒▒▒│
│▒▒▒▒▒▒▒▒║             Unable to Read Source Diskette [R]             ║ ▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒║                    R - Retry, Q - Quit                     ║ ▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒╚════════════════════════════════════════════════════════════╝ ▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒                                                              ▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
└─── If you have any problems, please call Korell Support at (316) 555-0147 ───┘
)";

// From the NoLauncher diskette the question appears at the launcher's copy line, after the
// subdirectory line, so only two text rows are filled. On row 18 the border is at column 10 and
// the message starts at 24 after 13 blanks. Its 30 letters end at 53, which puts the bracketed R,
// and the cursor, at column 56.
const char* const RetryMissingSource = R"(
┌─────────Korell   Veltrano Hard Drive Installation Program  Ver. 2.2a─────────┐
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒╒═Enter your Source and Destination Drives for Installation══╕▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│        Source    [A]                                       │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│   Destination    [C:\VELTRANO              ]               │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒┌────────────────────────────Copying Files:────────────────────────────┐▒▒▒▒▒│
│▒│Creating Subdirectory...                                              │ ▒▒▒▒│
│▒│Copying VELTRANO.BAT from A to C:\VELTRANO                            │ ▒▒▒▒│
│▒│                                                                      │ ▒▒▒▒│
│▒│                                                                      │ ▒▒▒▒│
│▒│                                                                      │ ▒▒▒▒│
│▒└──────────────────────────────────────────────────────────────────────┘ ▒▒▒▒│
│▒▒      ╔════════════════════════════════════════════════════════════╗    ▒▒▒▒│
│▒▒▒▒▒▒▒▒║             Unable to Read Source Diskette [R]             ║ ▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒║                    R - Retry, Q - Quit                     ║ ▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒╚════════════════════════════════════════════════════════════╝ ▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒                                                              ▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
└─── If you have any problems, please call Korell Support at (316) 555-0147 ───┘
)";

// The window after a full copy from the Complete diskette, drawn over the form and waiting for any
// key; no cursor position is checked at this stop.
const char* const CompleteWindow = R"(
┌─────────Korell   Veltrano Hard Drive Installation Program  Ver. 2.2a─────────┐
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒╒═╒═════════════════════ Installation Complete ═════════════════════╕▒▒▒▒▒▒▒▒│
│▒│ │ Veltrano Version 2.2 is now installed on your hard disk         │ ▒▒▒▒▒▒▒│
│▒│ │ drive.  You may now either place your original diskette in      │ ▒▒▒▒▒▒▒│
│▒│ │ a safe place, or pass it along to a friend.  To access the      │ ▒▒▒▒▒▒▒│
│▒│ │ Veltrano Program, boot your computer as you normally do,        │ ▒▒▒▒▒▒▒│
│▒│ │ then type: CD C:\VELTRANO and Press ENTER or RETURN.            │ ▒▒▒▒▒▒▒│
│▒│ │ Then type VELTRANO followed by the ENTER or RETURN Key.         │ ▒▒▒▒▒▒▒│
│▒│ │                                                                 │ ▒▒▒▒▒▒▒│
│▒│ │ We at Korell, thank-you for choosing Veltrano                   │ ▒▒▒▒▒▒▒│
│▒│ │ as your access method to DUAT.  Please inform us if you         │ ▒▒▒▒▒▒▒│
│▒╞═│ experience any problems or have any comments.  We want to know! │ ▒▒▒▒▒▒▒│
│▒│ │                                                                 │ ▒▒▒▒▒▒▒│
│▒╘═│                      Korell Avionics Software, Customer Support │ ▒▒▒▒▒▒▒│
│▒▒ │                                                                 │ ▒▒▒▒▒▒▒│
│▒▒▒╞═════════════════════════════════════════════════════════════════╡ ▒▒▒▒▒▒▒│
│▒▒▒│                     Press any Key To Exit                       │ ▒▒▒▒▒▒▒│
│▒▒▒╘═════════════════════════════════════════════════════════════════╛ ▒▒▒▒▒▒▒│
│▒▒▒▒                                                                   ▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
└─── If you have any problems, please call Korell Support at (316) 555-0147 ───┘
)";

// The form after C was typed into the source field. The field keeps the letter, checked at column
// 23 row 5, while the error box in rows 21 to 23 waits for a key.
const char* const MustEnterAOrB = R"(
┌─────────Korell   Veltrano Hard Drive Installation Program  Ver. 2.2a─────────┐
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒╒═Enter your Source and Destination Drives for Installation══╕▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│        Source    [C]                                       │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│   Destination    [C:\VELTRANO              ]               │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│                                                            │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒╞════════════════════════════════════════════════════════════╡ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒│  Press the F10 Key to Begin     Press {Esc} Key to Exit    │ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒╘════════════════════════════════════════════════════════════╛ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒                                                              ▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
│▒▒▒╒══════════════════════════* * * ERROR * * *═══════════════════════════╕▒▒▒│
│▒▒▒│           Must enter A or B. - Press any key to Continue             │▒▒▒│
│▒▒▒╘══════════════════════════════════════════════════════════════════════╛▒▒▒│
│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
└─── If you have any problems, please call Korell Support at (316) 555-0147 ───┘
)";
// clang-format on

enum class Diskette {
  // The diskette exactly as PutRequiredFiles leaves it, each listed file holding its own name as
  // its bytes.
  Complete,       // every required file
  // All the other required files are present, so the retry question comes up at the launcher's
  // copy line with the copying box nearly empty.
  NoLauncher,     // VELTRANO.BAT missing
  // Also VELTRANO.HP2 grown and VELTRANO.HP1 emptied, so the dots differ from one copy line to the
  // next.
  NoProgramLater, // VELTRAN.EXE missing, the files before it of mixed sizes
};

// One screen cell to test, addressed from 1 as on the screen; the test subtracts one from each
// coordinate to index Cells.
struct CellCheck {
  int Col, Row;
  // A NUL can therefore never be checked as a character, though the attribute is still compared.
  uint8_t Ch; // 0: any character
  // The full attribute byte, compared for every entry.
  uint8_t Attr;
};

// One stop of the installer: the diskette to lay out, the keys to feed, and what to compare once
// the marking text has been shown.
struct GoldenCase {
  // Printed by PrintTo as the parameter's label in test output.
  const char* Name;
  Diskette Disk;
  // Key script handed unchanged to Keys before the program runs.
  const char* Keys;
  // Searched for as a substring of ScreenDump at each idle turn.
  const char* Shows; // the text that marks the stop
  // Expected rendering, compared row by row including the leading empty line.
  const char* Golden;
  // Extra checks for the colours and exact bytes that the text rendering cannot show.
  std::vector<CellCheck> Cells;
  // Both are compared when CursorCol is nonzero; CursorRow is never looked at on its own.
  int CursorCol, CursorRow; // 0: not checked
};

// Googletest finds this overload by argument-dependent lookup and uses it to print a parameter, so
// failures name the case instead of dumping the struct's bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.Name;
}

// Each instance gets a fresh drive from InstallerTest and one GoldenCase from the parameter list.
class GoldenScreen : public InstallerTest, public ::testing::WithParamInterface<GoldenCase> {
protected:
  void PutDiskette(Diskette disk) {
    // The full set goes first; the steps below then delete or overwrite single files, and
    // reversing the order would put the originals back.
    PutRequiredFiles();
    if (disk == Diskette::NoLauncher) std::filesystem::remove(Root + "/a/VELTRANO.BAT");
    if (disk == Diskette::NoProgramLater) {
      std::filesystem::remove(Root + "/a/VELTRAN.EXE");
      Put("a/VELTRANO.HP2", std::string(10000, 'h')); // four reads
      Put("a/VELTRANO.HP1", "");                      // one read
    }
  }
};

// The screen as it stood at the last idle turn of the first stretch in which
// the marking text was shown: drawn completely, before the next key.
TEST_P(GoldenScreen, MatchesTheDrawing) {
  const GoldenCase& c = GetParam();
  PutDiskette(c.Disk);
  // Holds the latest snapshot; it stays default-constructed if the marking text never shows, which
  // the assertion below catches.
  TextScreen shot;
  // seen means the marking text has been on screen at least once; passed means it has vanished
  // since, after which no snapshot is taken.
  bool seen = false, passed = false;
  // Runs at each idle turn after the fixture's hook has taken the log. While the text is shown,
  // each turn overwrites shot, so the latest drawing wins; the first turn without it latches
  // passed. Example: text shown at turns 3 to 5 and gone at 6 leaves turn 5's screen, and a
  // reappearance at turn 9 is ignored.
  OnIdle = [&] {
    if (passed) return;
    if (ScreenDump().find(c.Shows) != std::string::npos) {
      shot = Screen();
      seen = true;
    } else {
      passed = seen;
    }
  };
  // The script is queued before the program starts, so the installer reads these keys as the
  // pilot's input.
  Keys(c.Keys);
  // The installer runs to its end on the queued keys, and its exit code is expected to be 0 in
  // every case.
  EXPECT_EQ(RunVsetup(), 0);
  // Stops this case before comparing an empty shot, printing the marking text that never appeared.
  ASSERT_TRUE(seen) << c.Shows;
  // Row by row, so that a failure names the rows that differ.
  std::istringstream got(Render(shot)), want(c.Golden);
  std::string gotRow, wantRow;
  // Runs ScreenRows + 1 times: row 0 is the empty opening line, and rows from 1 on are screen
  // rows, numbered as in the cell checks.
  for (int row = 0; row <= ScreenRows; ++row) {
    std::getline(got, gotRow);
    std::getline(want, wantRow);
    EXPECT_EQ(gotRow, wantRow) << "row " << row;
  }
  // The text rendering hides colours, so attributes are checked cell by cell.
  for (const CellCheck& cell : c.Cells) {
    // Rows and columns are 1-based in the cases. This local got shadows the stream of the same
    // name.
    const Cell& got = shot.Cells[cell.Row - 1][cell.Col - 1];
    EXPECT_EQ(got.Attr, cell.Attr) << "column " << cell.Col << " row " << cell.Row;
    // A zero Ch checks colour only, as for the source field cell at column 23 row 5 in
    // MainAndForm, which reads A at one stop and C at another.
    if (cell.Ch != 0) {
      EXPECT_EQ(got.Ch, cell.Ch) << "column " << cell.Col << " row " << cell.Row;
    }
  }
  // A zero column skips both cursor comparisons.
  if (c.CursorCol != 0) {
    EXPECT_EQ(shot.CursorCol, c.CursorCol);
    EXPECT_EQ(shot.CursorRow, c.CursorRow);
  }
}

// Colours in the mode-3 palette: the main window white on blue with a light
// gray half-tone, the form yellow on blue in a magenta frame, its fields black
// on light gray, the pop-ups black on white, the retry question and the error
// box white on red; shadows black, gray letters where a letter stays.
const std::vector<CellCheck> MainAndForm = {
    {1, 1, 0xDA, 0x1F}, {11, 1, 'K', 0x1F},  {2, 2, 0xB1, 0x71}, {6, 25, 'I', 0x1F},
    {3, 3, 0xD5, 0x5E}, {5, 3, 'E', 0x5E},   {4, 4, ' ', 0x1E},  {12, 5, 'S', 0x1E},
    {22, 5, '[', 0x1E}, {23, 5, 0, 0x70},    {24, 5, ']', 0x1E}, {3, 13, 0xC6, 0x5E},
    {6, 14, 'P', 0x5E}, {3, 15, 0xD4, 0x5E}, {65, 4, ' ', 0x00}, {4, 16, ' ', 0x00},
};

// Takes the list by value and returns a new vector: the shared main-window and form checks first,
// then this stop's own. The first two cases use it; later cases, whose pop-ups cover parts of the
// form, give their cells alone.
std::vector<CellCheck> With(std::vector<CellCheck> more) {
  std::vector<CellCheck> all = MainAndForm;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

// Seven stops, each labelled by PrintTo. The copying-midway and missing-source cases share one key
// script and differ only in diskette and marking text. In the first case the cursor is at column
// 23 row 5: row 5 has the frame at column 3, Source at 12 to 17 and the bracket at 22, so the
// drive letter sits at 23.
INSTANTIATE_TEST_SUITE_P(
    Stops, GoldenScreen,
    ::testing::Values(GoldenCase{"form with the source help", Diskette::Complete, "{~}{Esc}",
                                 "Enter the Drive Letter where", FormWithSourceHelp,
                                 With({{23, 6, 0xDA, 0x70},
                                       {25, 7, 'E', 0x70},
                                       {24, 11, ' ', 0x07},
                                       {64, 11, 0xB3, 0x07},
                                       {70, 7, ' ', 0x00},
                                       {70, 11, ' ', 0x00}}),
                                 23, 5},
                      GoldenCase{"destination help", Diskette::Complete, "{~}{Enter}{~}{Esc}",
                                 "you would like your Veltrano files", DestinationHelp,
                                 With({{23, 8, 'C', 0x70},
                                       {47, 8, ' ', 0x70},
                                       {48, 8, ']', 0x1E},
                                       {23, 13, 0xC0, 0x70},
                                       {30, 14, 'i', 0x07},
                                       {71, 14, ' ', 0x00}}),
                                 23, 8},
                      GoldenCase{"continue question",
                                 Diskette::Complete,
                                 "{~}{Enter}{~}{Enter}{~}N",
                                 "Do you want to Continue?",
                                 ContinueQuestion,
                                 {{36, 13, 0xC9, 0x70},
                                  {38, 14, 'D', 0x70},
                                  {64, 14, ' ', 0x70},
                                  {45, 15, 'Y', 0x70},
                                  {69, 14, ' ', 0x00},
                                  {37, 17, ' ', 0x00}},
                                 64,
                                 14},
                      GoldenCase{"copying midway",
                                 Diskette::NoProgramLater,
                                 "{~}{F10}{~}Q{~}{Esc}",
                                 "Copying VELTRAN.EXE",
                                 CopyingMidway,
                                 {{3, 10, 0xDA, 0x70},
                                  {32, 10, 'C', 0x70},
                                  {4, 11, 'C', 0x70},
                                  {46, 11, '.', 0x70},
                                  {49, 11, '.', 0x70},
                                  {50, 11, ' ', 0x70},
                                  {75, 12, ' ', 0x00}},
                                 0,
                                 0},
                      GoldenCase{"retry for a missing source file",
                                 Diskette::NoLauncher,
                                 "{~}{F10}{~}Q{~}{Esc}",
                                 "Unable to Read Source Diskette",
                                 RetryMissingSource,
                                 {{10, 17, 0xC9, 0x4F},
                                  {24, 18, 'U', 0x4F},
                                  {56, 18, 'R', 0x4F},
                                  {31, 19, 'R', 0x4F},
                                  {72, 18, ' ', 0x00},
                                  {11, 21, ' ', 0x00}},
                                 56,
                                 18},
                      GoldenCase{"installation complete",
                                 Diskette::Complete,
                                 "{~}{F10}{~} ",
                                 "Press any Key To Exit",
                                 CompleteWindow,
                                 {{5, 3, 0xD5, 0x5E},
                                  {27, 3, ' ', 0x5E},
                                  {7, 4, 'V', 0x1E},
                                  {69, 15, 't', 0x1E},
                                  {5, 17, 0xC6, 0x5E},
                                  {27, 18, 'P', 0x5E},
                                  {72, 4, ' ', 0x00},
                                  {6, 20, ' ', 0x00}},
                                 0,
                                 0},
                      GoldenCase{"must enter A or B",
                                 Diskette::Complete,
                                 "{~}C{~} {~}{Esc}",
                                 "Must enter A or B.",
                                 MustEnterAOrB,
                                 {{5, 21, 0xD5, 0x4F},
                                  {32, 21, '*', 0x4F},
                                  {17, 22, 'M', 0x4F},
                                  {6, 22, ' ', 0x4F},
                                  {77, 22, 0xB1, 0x71},
                                  {23, 5, 'C', 0x70}},
                                 0,
                                 0}));

} // namespace
