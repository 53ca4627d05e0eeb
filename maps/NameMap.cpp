/*
 * Asks for a name for the picture just saved as NEWFILE.FIL and renames it to NAME.PIC, or deletes
 * it on Esc. Text attribute, window and cursor are saved first and restored at the end. The
 * outcome shows in a message or error box.
 */
#include "maps/NameMap.h"

#include "maps/MapState.h"
#include "platform/Console.h"
#include "platform/Dos.h"
#include "toolkit/Form.h"
#include "toolkit/TextUtil.h"
#include "toolkit/Windows.h"

namespace {

WindowSpec NameWindow() {
  WindowSpec w;
  w.Left = 22, w.Top = 7, w.Width = 36, w.Height = 7;
  w.FrameBack = Palette[Magenta], w.Back = Palette[Blue], w.Fore = Palette[Yellow];
  w.Shadow = 1, w.Pattern = 0, w.ShadowBack = Palette[Black];
  w.FrameStyle = 2, w.TitleAlign = 3;
  w.Title = "Message:";
  return w;
}

// The field takes only these; a name of them stays in the current folder.
bool PlainName(const std::string& name) {
  // Example: SATUSA passes, while an empty or nine-character name, or one holding a lower-case
  // letter, dot or backslash, fails.
  if (name.empty() || name.size() > 8) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          std::string_view("!#$%-?@_~").find(c) != std::string_view::npos))
      return false;
  return true;
}

} // namespace

void NameSavedMap() {
  const uint8_t attr = Console().TextAttr;
  const int x = WhereX(), y = WhereY();
  const WindowSpec w = NameWindow();
  uint8_t skip = 0;
  OpenWindow(w, skip, MapWindows);
  GotoXY(2, 2);
  Write("Please name the Graphic Image that");
  GotoXY(2, 3);
  Write("you just saved.");
  GotoXY(2, 5);
  Write("Enter FILENAME:");

  FieldSpec f;
  f.Col = 19, f.Row = 5, f.Len = 8;
  f.Kind = FieldKind::FileName;
  f.EditBack = Palette[White], f.EditFore = Palette[Black];
  f.Help[0] = "Enter a valid filename.";
  f.Help[1] = "(eg. SATUSA)";
  uint8_t exitCode = 0;
  std::string name;
  for (;;) {
    int step = 0;
    EditFieldWithHelp(f, step, exitCode, MapWindows);
    name = Trim(f.Value);
    // An empty name sends the field back for editing, whatever key ended it.
    if (name.empty()) continue;
    if (exitCode == ExitEsc || exitCode == ExitNext) break;
  }
  if (exitCode == ExitEsc) {
    DeleteDosFile("NEWFILE.FIL");
  } else {
    const std::string file = UpperCase(name) + ".PIC";
    // An existing NAME.PIC is removed only for a plain name, so the rename can take its place. A
    // name that is not plain deletes and renames nothing and gives the error box.
    if (PlainName(UpperCase(name)) && FileExists(file)) DeleteDosFile(file);
    if (!PlainName(UpperCase(name)) || RenameDosFile("NEWFILE.FIL", file) != 0)
      ErrorBox("Unable to Save File", 1, 0, MapWindows);
    else
      MessageBox("File Saved as " + file, 1, MapWindows);
  }
  CloseWindow(w, MapWindows);
  Window(1, 2, 80, 23);
  Console().TextAttr = attr;
  GotoXY(x, y);
}
