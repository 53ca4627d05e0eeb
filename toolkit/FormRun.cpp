// Opening a form and moving through its fields until an ending key.
#include <algorithm>

#include "platform/Console.h"
#include "toolkit/FormInternal.h"

using namespace FormDetail;

namespace {

// Fields beyond the variant's limit are never visited or drawn, whatever FieldCount says.
int Count(const FormSpec& form) {
  return std::min<int>(form.FieldCount, FieldLimit());
}

// Alt-F1 to Alt-F9 end a form only under the Veltran variant.
bool EndsForm(uint8_t code) {
  if (code == ExitEsc || (code >= ExitF1 && code <= ExitF10)) return true;
  return code >= ExitAltF1 && code <= ExitAltF9 && CurrentFormVariant() == FormVariant::Veltran;
}

// Under Vsetup every function key but F3 also runs the field's check.
bool CallsValidate(uint8_t code) {
  if (code == ExitBackspace || code == ExitPrevious || code == ExitNext) return true;
  return CurrentFormVariant() == FormVariant::Vsetup && code >= ExitF1 && code <= ExitF10 &&
         code != ExitF3;
}

void DrawAll(FormSpec& form) {
  for (int i = 1; i <= Count(form); ++i)
    DrawField(form.Fields[i]);
}

// Next editable field in the step's direction; off either end the travel
// starts again at the first editable field.
int Move(const FormSpec& form, int index, int& step) {
  int count = Count(form);
  // 2*count+2 turns are enough to wrap from any start over every field, so a form whose fields are
  // all ShowOnly ends the search with 0 instead of looping.
  for (int turns = 0; turns <= 2 * count + 2; ++turns) {
    index += step;
    if (index < 1 || index > count) {
      index = 0;
      step = 1;
      continue;
    }
    if (form.Fields[index].Brackets != ShowOnly) return index;
  }
  return 0;
}

int FirstUnentered(const FormSpec& form) {
  for (int i = 1; i <= Count(form); ++i)
    if (form.Fields[i].Required == 1 && form.Fields[i].Entered == 0) return i;
  return 0;
}

} // namespace

void OpenForm(FormSpec& form, WindowStack& stack) {
  OpenWindow(form.Window, 0, stack);
  for (int i = 1; i <= Count(form); ++i) {
    FieldSpec& f = form.Fields[i];
    PrepareField(f, true);
    f.Entered = 0;
    DrawField(f);
  }
}

uint8_t RunForm(FormSpec& form, WindowStack& stack, int& current) {
  // Starting one before the remembered field lets the first Move land on it; a current of 0 starts
  // at the first editable field.
  int index = current > 0 ? current - 1 : 0;
  int step = 1;
  uint8_t code = ExitEsc;
  for (;;) {
    CursorOn(false);
    index = Move(form, index, step);
    if (index == 0) { // a form with nothing to edit can only be left
      current = 0;
      return ExitEsc;
    }
    // Cleared per field; a nonzero value set while the field is edited or checked replaces the
    // key's code.
    ForcedExitCode = 0;
    current = index;
    FieldSpec& f = form.Fields[index];
    for (;;) {
      EditFieldWithHelp(f, step, code, stack);
      // A failed check edits the same field again; only a pass, or a key that runs no check,
      // leaves it.
      if (f.Validate == nullptr || !CallsValidate(code)) break;
      CursorOn(false);
      if (f.Validate(f)) {
        DrawAll(form);
        break;
      }
    }
    if (ForcedExitCode != 0) code = ForcedExitCode;
    if (EndsForm(code)) {
      int required = FirstUnentered(form);
      if (required == 0) break;
      // An ending key with a required field still unentered moves to that field instead of ending
      // the form.
      index = required - 1;
      step = 1;
    }
  }
  current = index;
  return code;
}
