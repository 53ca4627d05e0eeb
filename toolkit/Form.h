#pragma once
// Data-entry forms: labelled one-line fields edited one at a time, with
// per-field character rules, a help pop-up, formatting on leaving, a caller's
// check per field and function keys that end the form with an exit code.
// The same field editor serves the one-letter question box.
#include <cstdint>
#include <string>

#include "platform/Keyboard.h"
#include "toolkit/Windows.h"

// VELTRAN forms hold up to 44 fields, VSETUP's up to 34.
constexpr int MaxFormFields = 44;
constexpr int MaxSetupFormFields = 34;

// Field kinds: which typed characters a field accepts.
namespace FieldKind {
constexpr uint8_t Letters = 1;  // A-Z, a-z, blank
constexpr uint8_t Text = 2;     // 32..126 without , / < > ? \ |
constexpr uint8_t Upper = 3;    // A-Z, blank
constexpr uint8_t UpperNum = 4; // A-Z, digits, ".", blank
constexpr uint8_t Digits = 5;
constexpr uint8_t Integer = 6; // whole number -32768..32767
constexpr uint8_t Real = 7;    // number with Decimals digits after the point
constexpr uint8_t Date = 8;    // MM/DD/YYYY
constexpr uint8_t Path = 9;    // printable without quote characters, upper case
constexpr uint8_t FileName = 10;
} // namespace FieldKind

// FieldSpec.Brackets
constexpr uint8_t ShowOnly = 0, Bracketed = 1, MustFill = 2;
// FieldSpec.ExitMode
constexpr uint8_t LeaveFreely = 0, LeaveNever = 1, LeaveOnTab = 2;
// FieldSpec.Justify
constexpr uint8_t JustifyNone = 0, JustifyRight = 1, JustifyLeft = 2, JustifyCentre = 3;

// Exit codes with which a field, and a form, end.
constexpr uint8_t ExitBackspace = 0; // previous field, Backspace on the first position
constexpr uint8_t ExitEsc = 2;       // Esc or Alt-F10: leave without checks
constexpr uint8_t ExitPrevious = 3;
constexpr uint8_t ExitNext = 4;
// The function keys end a form with their scan codes.
constexpr uint8_t ExitF1 = Scan::F1, ExitF3 = Scan::F3, ExitF5 = Scan::F5, ExitF10 = Scan::F10;
constexpr uint8_t ExitAltF1 = Scan::AltF1, ExitAltF9 = Scan::AltF9; // VELTRAN only

struct FieldSpec;
// The caller's check, run when the field has been left; false edits it again.
using FieldCheck = bool (*)(FieldSpec& field);

struct FieldSpec {
  uint8_t Brackets = Bracketed;
  uint8_t Required = 0;
  uint8_t ExitMode = LeaveFreely;
  uint8_t Entered = 0;
  std::string Label; // up to 40
  uint8_t LabelFore = 7, LabelBack = 0;
  uint16_t Col = 1, Row = 1; // in the interior of the top window
  uint16_t Len = 1;          // 1..80
  uint8_t Kind = 0;
  uint8_t Justify = JustifyNone;
  uint8_t Decimals = 0;
  uint8_t EditBack = 0, EditFore = 7;
  char MaskChar = 0;   // 0: shown as typed
  char FillChar = ' '; // blank (or 0): none
  std::string Value;   // up to 80
  std::string Help[3]; // up to 70 each
  FieldCheck Validate = nullptr;
};

struct FormSpec {
  WindowSpec Window;
  uint16_t FieldCount = 0;
  FieldSpec Fields[MaxFormFields + 1]; // [1..44]
};

// Which program's rules the forms follow; each program sets it at start.
enum class FormVariant { Veltran, Vsetup };
void SetFormVariant(FormVariant variant);
FormVariant CurrentFormVariant();

// Set to 0 when a form takes up a field; a Validate function may set it to
// the code with which the field is then left.
extern uint8_t ForcedExitCode;

void OpenForm(FormSpec& form, WindowStack& stack);
// Runs until an ending code (Esc, F1..F10, Alt-F1..Alt-F9); current says where
// to start (0/1 the first editable field) and receives where the form ended.
uint8_t RunForm(FormSpec& form, WindowStack& stack, int& current);
void DrawField(FieldSpec& field);
void EditFieldWithHelp(FieldSpec& field, int& step, uint8_t& exitCode, WindowStack& stack);

struct ChoiceSpec {
  WindowSpec Window;
  std::string Question; // up to 80
  std::string Hint;     // up to 80
  char Default = 0;
  char Letters[11] = {}; // [1..10], upper case, ended by 0
  std::string LetterTexts[11];
};

extern ChoiceSpec ChoiceBox;

// The usual two answers: Y "Yes" and N "No".
void OfferYesNo(ChoiceSpec& choice);

// The accepted letter, or 0 for Esc.
char AskChoice(ChoiceSpec& choice, WindowStack& stack);
