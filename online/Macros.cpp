/*
 * Keeps the ten Alt-letter macros. LoadMacros copies the 520-byte file named after the settings
 * file straight into MacroTable. EditMacros builds a form of two fields per macro and runs it
 * until F10 or Esc; on F10 the table is filled from the form and the file is replaced. Keys are
 * stored as keyboard scan codes and converted to and from letters through the row table.
 * NewMacroForm is a pointer, so where the form's memory comes from can be swapped.
 */
#include "online/Macros.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/Console.h"
#include "startup/HelpViewer.h"
#include "startup/StartupState.h"
#include "toolkit/TextUtil.h"

MacroKey MacroTable[MacroCount] = {};
FormSpec* (*NewMacroForm)() = NewMacroFormFromHeap;

namespace {

// The letters in the order of the keyboard's rows, each row's scan codes
// running on from its first.
struct KeyRow {
  const char* Letters;
  uint8_t FirstScan;
};
// A letter's scan code is its row's first code plus its position: E is third in the top row, so
// 0x10 + 2 = 0x12, and A is 0x1E.
constexpr KeyRow KeyRows[] = {{"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}};

const char* const LetterHelp[3] = {"Enter the Letter to Send the Macro.  When Online",
                                   "push <Alt> and this key to send macro.", "(Eg. A through Z)"};
const char* const TextHelp[3] = {"Enter the Macro Command to be executed.",
                                 "(Eg. When <ALT> T is Pressed then you can",
                                 "send your Tail Number.)"};

// The field is reset first, so nothing from an earlier use remains; all three help lines are
// copied.
void FillField(FieldSpec& f, const char* label, uint16_t col, uint16_t row, uint16_t len,
               uint8_t kind, uint8_t justify, const std::string& value, const char* const help[3]) {
  f = FieldSpec();
  f.Brackets = Bracketed;
  f.Label = label;
  f.LabelFore = Palette[Yellow];
  f.LabelBack = Palette[Blue];
  f.Col = col;
  f.Row = row;
  f.Len = len;
  f.Kind = kind;
  f.Justify = justify;
  f.Decimals = 0;
  f.EditBack = Palette[Blue];
  f.EditFore = Palette[White];
  f.MaskChar = 0;
  f.FillChar = ' ';
  f.Value = value;
  for (int i = 0; i < 3; ++i)
    f.Help[i] = help[i];
  f.Validate = nullptr;
}

void FillMacroForm(FormSpec& form) {
  form.Window = {.Left = 5,
                 .Top = 2,
                 .Width = 70,
                 .Height = 13,
                 .FrameBack = Palette[Magenta],
                 .Back = Palette[Blue],
                 .Fore = Palette[Yellow],
                 .Shadow = 1,
                 .FrameStyle = 3,
                 .Title = "Macro Key Definitions",
                 .ExtraLines = 2,
                 .Lines = {"F10 = SAVE & EXIT  <Esc> = EXIT w/o Saving  F1 = HELP"}};
  // Macro n uses fields 2n-1 (its letter) and 2n (its text) on row n+2. With ten macros that fills
  // fields 1 to 20 on rows 3 to 12.
  form.FieldCount = 2 * MacroCount;
  for (int n = 1; n <= MacroCount; ++n) {
    const MacroKey& m = MacroTable[n - 1];
    const uint16_t row = static_cast<uint16_t>(n + 2);
    FillField(form.Fields[2 * n - 1], "Alt ", 13, row, 1, FieldKind::Upper, JustifyRight,
              std::string(1, ScanToLetter(m.Key)), LetterHelp);
    FillField(form.Fields[2 * n], "", 17, row, 50, FieldKind::Path, JustifyLeft, m.Text.Str(),
              TextHelp);
  }
}

void SaveMacroForm(const FormSpec& form) {
  for (int n = 1; n <= MacroCount; ++n) {
    MacroKey& m = MacroTable[n - 1];
    const std::string& letter = form.Fields[2 * n - 1].Value;
    // An empty letter, or one found in no row such as a digit, gives key 0, meaning no macro.
    m.Key = letter.empty() ? 0 : LetterToScan(letter[0]);
    m.Text.Set(Trim(form.Fields[2 * n].Value).substr(0, 50));
  }
  // Replaced whole so a failed write leaves the old file; no message either way.
  ReplaceFileSafely(MacroFileName(), MacroTable, MacroFileSize, false);
}

} // namespace

// The guard is needed because strchr with 0 would find the terminator. Lower-case letters are not
// in the rows and give 0.
uint8_t LetterToScan(char letter) {
  for (const KeyRow& r : KeyRows)
    if (const char* at = letter != 0 ? std::strchr(r.Letters, letter) : nullptr)
      return static_cast<uint8_t>(r.FirstScan + (at - r.Letters));
  return 0;
}

char ScanToLetter(uint8_t scan) {
  for (const KeyRow& r : KeyRows)
    if (scan >= r.FirstScan && scan < r.FirstScan + std::strlen(r.Letters))
      return r.Letters[scan - r.FirstScan];
  return ' ';
}

// "VELTRAN.CFG" becomes "VELTRAN.MAC". A name without a dot keeps all of it, because find returns
// npos, and ".MAC" is added. The result is cut to 20 characters.
std::string MacroFileName() {
  std::string name = SettingsFileName;
  name = name.substr(0, name.find('.')) + ".MAC";
  return name.substr(0, 20);
}

// The table is emptied first. A missing file or a short read leaves every macro empty; only a full
// 520-byte read is copied.
void LoadMacros() {
  for (MacroKey& m : MacroTable)
    m = MacroKey{};
  DosFile file;
  if (file.Open(MacroFileName(), DosFile::Read) != 0) return;
  unsigned char record[MacroFileSize];
  if (file.ReadBlock(record, sizeof record) == sizeof record)
    std::memcpy(MacroTable, record, sizeof record);
  file.Close();
}

FormSpec* NewMacroFormFromHeap() {
  return new (std::nothrow) FormSpec;
}

void EditMacros() {
  // The unique_ptr frees the form on every return; a null form gets the memory message instead.
  std::unique_ptr<FormSpec> form(NewMacroForm());
  if (!form) {
    ErrorBox("Not Enough Memory", 1, 1000, ProgramStack);
    return;
  }
  FillMacroForm(*form);
  OpenForm(*form, ProgramStack);
  // The heading is written over the open form in white, and the text attribute is then restored.
  uint8_t attr = Console().TextAttr;
  TextColor(Palette[White]);
  GotoXY(6, 2);
  Write("KEYSTROKE COMMAND");
  Console().TextAttr = attr;

  int current = 0;
  uint8_t code;
  for (;;) {
    code = RunForm(*form, ProgramStack, current);
    if (code == ExitF10 || code == ExitEsc) break;
    // F1 shows help and F5 is ignored, and both return to the form; any other exit code beeps.
    if (code == ExitF1)
      ShowHelpMenu();
    else if (code != ExitF5)
      Beep();
  }
  // After Esc the table is left as it was.
  if (code == ExitF10) {
    SaveMacroForm(*form);
    MessageBox("Macro File Saved", 0, ProgramStack);
  }
  CloseWindow(form->Window, ProgramStack);
}
