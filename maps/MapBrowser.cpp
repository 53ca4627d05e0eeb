/*
 * Runs the stored-maps browser. It scans the current directory's .PIC files into a sorted list and
 * shows the list nine rows at a time, letting the user mark entries and choose to view or delete
 * them. PickView holds the scroll position and cursor, and Draw paints them. PickList handles the
 * keys and turns the marks into one separator-joined selection string. BrowseStoredMaps splits
 * that string back into file names to show or delete, rescans after deleting, and ends when a pass
 * yields an empty selection or the last map's viewer is quit.
 */
#include "maps/MapBrowser.h"

#include <algorithm>

#include "maps/MapState.h"
#include "maps/PicFile.h"
#include "platform/Console.h"
#include "platform/Dos.h"
#include "platform/Keyboard.h"
#include "toolkit/Form.h"
#include "toolkit/TextUtil.h"
#include "toolkit/Windows.h"

namespace {

// The number of names the list window shows at once. Paging moves by one less, so one row stays in
// view.
constexpr int VisibleRows = 9;

// Common frame for the browser's windows: magenta frame, yellow on blue, with a black shadow. Only
// position, size, frame style and title vary.
WindowSpec Box(uint16_t left, uint16_t top, uint16_t width, uint16_t height, uint8_t style,
               const char* title) {
  WindowSpec w;
  w.Left = left, w.Top = top, w.Width = width, w.Height = height;
  w.FrameBack = Palette[Magenta], w.Back = Palette[Blue], w.Fore = Palette[Yellow];
  w.Shadow = 1, w.Pattern = 0, w.ShadowBack = Palette[Black];
  w.FrameStyle = style, w.TitleAlign = 3;
  w.Title = title;
  return w;
}

WindowSpec BrowserWindow() {
  WindowSpec w = Box(9, 7, 60, 12, 3, " View Stored Graphic Maps ");
  w.ExtraLines = 2;
  w.Lines[0] = "Press ESC to Return to Main Menu";
  return w;
}

// A new name equal to one already listed goes in front of it. For example, inserting B into [A, B,
// C] puts the new B before the old one.
void InsertSorted(PickListNodes& list, const std::string& name) {
  // Walk while the names are below the new one; it goes before the first
  // that is not, else at the end.
  auto at = std::find_if(list.begin(), list.end(), [&](const PickNode& n) {
    return !(static_cast<std::string_view>(n.Name) < name);
  });
  list.insert(at, PickNode{false, name});
}

// Top is the 1-based list entry on row 1, and Cursor is the 1-based row. The entry under the
// cursor is therefore Top + Cursor - 1. List must be set before any method is used.
struct PickView {
  int Top = 1, Cursor = 1; // list entry in the first row; cursor row, from 1
  int Count() const { return static_cast<int>(List->size()); }
  PickListNodes* List;
  bool Exists(int entry) const { return entry >= 1 && entry <= Count(); }
  // The cursor moves while it is above the last row and another entry follows. On the last row the
  // list scrolls instead, if an entry lies below the window. Example: 12 entries, Top 1, Cursor 9:
  // Exists(10) holds, so Top becomes 2.
  void Down() {
    if (Cursor < VisibleRows && Exists(Top + Cursor))
      ++Cursor;
    else if (Exists(Top + VisibleRows))
      ++Top;
  }
  void Up() {
    if (Cursor > 1)
      --Cursor;
    else if (Top > 1)
      --Top;
  }
  // Steps down while a next entry exists, so the cursor stops on the last entry. On an empty list
  // nothing moves.
  void End() {
    while (Exists(Top + Cursor) && Top + Cursor - 1 < Count())
      Down();
  }
  // Scrolls up to 8 rows. Once Top is 1, the remaining steps put the cursor on row 1. Example:
  // from Top 4, three steps scroll to Top 1 and the fourth sets Cursor to 1.
  void PageUp() {
    for (int i = 0; i < VisibleRows - 1; ++i)
      if (Top > 1)
        --Top;
      else
        Cursor = 1;
  }
  // Scrolls up to 8 rows while an entry lies below the window. When none does, it restarts from
  // the top and walks to the last entry with End.
  void PageDown() {
    for (int i = 0; i < VisibleRows - 1; ++i) {
      if (Exists(Top + VisibleRows)) {
        ++Top;
      } else {
        Top = 1;
        Cursor = 1;
        End();
        break;
      }
    }
  }
};

// Arrows in the window's last column show that entries lie above (\x18) or below (\x19). Rows are
// drawn only while entries exist, so rows under a short list are not repainted.
void Draw(const PickView& v, const WindowSpec& w) {
  const uint8_t attr = Console().TextAttr;
  const uint16_t lastCol0 = static_cast<uint16_t>(w.Left + w.Width - 1);
  PutText(lastCol0, w.Top + 1, v.Top != 1 ? "\x18" : " ");
  PutText(lastCol0, w.Top + VisibleRows, v.Exists(v.Top + VisibleRows) ? "\x19" : " ");
  for (int r = 1; r <= VisibleRows && v.Exists(v.Top + r - 1); ++r) {
    const PickNode& n = (*v.List)[v.Top + r - 2];
    GotoXY(1, r);
    // 0x1A in the first column marks a chosen entry.
    WriteChar(n.Marked ? 0x1A : ' ');
    if (r == v.Cursor) {
      // The cursor row swaps the window's colours, with the text made bright.
      TextBackground(w.Fore & 7);
      TextColor((w.Back & 7) | 8);
    }
    Write(PadRight(" " + n.Name + " ", 10, ' '));
    // The attribute is restored, so the next row's marker is drawn in the window's colours.
    Console().TextAttr = attr;
  }
}

// The marked names, in list order, as one string; the marks are cleared.
std::string BuildSelection(PickListNodes& list) {
  std::string selection;
  int left = 0, taken = 0;
  for (PickNode& n : list) {
    if (!n.Marked) continue;
    n.Marked = false;
    const std::string name = Trim(n.Name);
    const size_t need = name.size() + (selection.empty() ? 0 : 1);
    // Once one name does not fit, every later marked name is counted as left over, even a shorter
    // one, so the kept names are a leading run. Example: 12-character names take 12 for the first
    // and 13 for each further one, so 19 fit (246) and a 20th would need 259 > 255.
    if (left > 0 || selection.size() + need > MaxSelection) {
      ++left;
      continue;
    }
    if (!selection.empty()) selection += SelectionSeparator;
    selection += name;
    ++taken;
  }
  if (left > 0)
    ErrorBox("Too Many Maps Marked - Only the First " + std::to_string(taken) + " are Used", 1,
             1000, MapWindows);
  return selection;
}

// Reverses BuildSelection: "A\x80B" gives A and B. An empty string gives no names rather than one
// empty name.
std::vector<std::string> SplitSelection(const std::string& s) {
  std::vector<std::string> names;
  size_t start = 0;
  // Allowing start to equal the size lets the name after the last separator be taken. The loop
  // ends once start passes the end.
  while (start <= s.size() && !s.empty()) {
    size_t end = s.find(SelectionSeparator, start);
    if (end == std::string::npos) end = s.size();
    names.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

} // namespace

// Attribute 0x20 includes archive files in the search, and entries with the directory bit 0x10 are
// skipped. The extension is cut at the last dot and the name to 12 characters before insertion.
void ScanMapFiles(PickListNodes& list) {
  DosSearchRec rec;
  for (int rc = FindFirst("*.PIC", 0x20, rec); rc == 0; rc = FindNext(rec)) {
    if (rec.Attr & 0x10) continue;
    std::string name = rec.Name;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    InsertSorted(list, name.substr(0, 12));
  }
}

// marked counts the marks set during this call. Enter or F3 with none marked takes only the entry
// under the cursor. All marks are cleared on the way out, after Esc as well.
std::string PickList(PickListNodes& list, const WindowSpec& window, bool& deleteChosen) {
  uint8_t skip = 0;
  OpenWindow(window, skip, MapWindows);
  PickView v;
  v.List = &list;
  int marked = 0;
  deleteChosen = false;
  bool choose = false;
  for (;;) {
    Draw(v, window);
    const uint8_t key = ReadKey();
    // A zero key starts an extended key, and its scan code is the next key read.
    const uint8_t scan = key == 0 ? ReadKey() : 0;
    const int entry = v.Top + v.Cursor - 1;
    if (key == Key::Esc) break;
    if (key == Key::Space && v.Exists(entry)) {
      PickNode& n = list[entry - 1];
      n.Marked = !n.Marked;
      marked += n.Marked ? 1 : -1;
      v.Down();
    } else if (key == Key::Enter || (key == 0 && scan == Scan::F3)) {
      // F3 arrives as key 0, so key == 0 here means deleting was chosen.
      deleteChosen = key == 0;
      if (marked == 0 && v.Exists(entry)) list[entry - 1].Marked = true;
      choose = true;
      break;
    } else if (key == 0) {
      switch (scan) {
      case Scan::Home:
        v.Top = v.Cursor = 1;
        break;
      case Scan::Up:
        v.Up();
        break;
      case Scan::Down:
        v.Down();
        break;
      case Scan::PgUp:
        v.PageUp();
        break;
      case Scan::PgDn:
        v.PageDown();
        break;
      case Scan::End:
        v.End();
        break;
      default:
        break;
      }
    }
    // Keys pressed while this one was handled are dropped before the next draw.
    FlushKeys();
  }
  std::string selection = choose ? BuildSelection(list) : std::string{};
  for (PickNode& n : list)
    n.Marked = false;
  CloseWindow(window, MapWindows);
  return selection;
}

void BrowseStoredMaps() {
  // The browser's windows stack on their own: the caller's viewport, colour
  // and cursor are put back at the end.
  const ConsoleState caller = Console();
  const int callerX = WhereX(), callerY = WhereY();
  const WindowSpec browser = BrowserWindow();
  uint8_t skip = 0;
  OpenWindow(browser, skip, MapWindows);
  // Indexed by screen row minus one. Null rows are skipped, and row 2's text is written separately
  // just below.
  const char* lines[] = {nullptr,
                         nullptr,
                         "      position to desired map.",
                         "- To VIEW map, press <ENTER>.",
                         "- To DELETE map, press <F3>.",
                         nullptr,
                         "- To select several maps to view or",
                         "     delete, press the <SPACE BAR>",
                         "     to MARK or UNMARK choice, then",
                         "     Press <F3> to Delete All or",
                         "     <ENTER> to View All marked."};
  GotoXY(21, 2);
  Write("- Use Up-\x18 and Down-\x19 Arrow Keys to");
  for (int row = 3; row <= 11; ++row)
    if (lines[row - 1]) {
      GotoXY(21, row);
      Write(lines[row - 1]);
    }

  const WindowSpec working = Box(12, 7, 28, 3, 2, "Message:");
  OpenWindow(working, skip, MapWindows);
  GotoXY(2, 2);
  Write("Working...");
  PickListNodes list;
  ScanMapFiles(list);
  CloseWindow(working, MapWindows);

  const WindowSpec listWindow = Box(12, 8, 14, 9, 2, "Select Map(s):");
  const WindowSpec deleting = Box(12, 9, 34, 3, 2, "Message:");
  CursorOn(false);
  bool ends = false;
  while (!ends) {
    bool deleteChosen = false;
    const std::string selection = PickList(list, listWindow, deleteChosen);
    // Esc gives an empty selection, which ends the loop after this pass. Enter on an empty list
    // gives one too.
    ends = selection.empty();
    SaveScreen();
    char answer = 'N';
    // The question is asked only for F3. Otherwise answer stays N, and the delete branch below
    // runs only on Y.
    if (deleteChosen) {
      ChoiceSpec ask;
      ask.Window = Box(15, 9, 45, 2, 2, "ARE YOU SURE?");
      ask.Question = "Are you sure you want to DELETE map(s)?";
      ask.Hint = "Enter Y to DELETE or N to Cancel.";
      ask.Default = 'N';
      OfferYesNo(ask);
      ChoiceBox = ask;
      answer = AskChoice(ChoiceBox, MapWindows);
      if (answer == 'Y') {
        OpenWindow(deleting, skip, MapWindows);
        GotoXY(2, 2);
        Write("Deleting selected file(s)...");
      }
    }
    const std::vector<std::string> names = SplitSelection(selection);
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string file = names[i] + ".PIC";
      if (!deleteChosen) {
        // Quitting the viewer on the last name ends the browser. On an earlier name it only drops
        // the rest of the selection and returns to the list. A missing file also drops the rest.
        const StoredMapEnd end = ShowStoredMap(file);
        const bool last = i + 1 == names.size();
        if (end == StoredMapEnd::Quit) {
          ends = last;
          break;
        }
        if (end == StoredMapEnd::Missing) break;
      } else if (answer == 'Y') {
        // A name whose file is gone since the scan is skipped.
        if (FileExists(file)) DeleteDosFile(file);
      }
    }
    // The list is rebuilt from disk so the deleted files disappear from it.
    if (deleteChosen && answer == 'Y') {
      list.clear();
      ScanMapFiles(list);
      CloseWindow(deleting, MapWindows);
    }
    CursorOn(false);
    RestoreScreen();
  }
  CloseWindow(browser, MapWindows);
  // The caller's viewport, colour and cursor are put back.
  Window(caller.WinLeft, caller.WinTop, caller.WinRight, caller.WinBottom);
  Console().TextAttr = caller.TextAttr;
  GotoXY(callerX, callerY);
}
