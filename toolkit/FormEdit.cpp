// The key loop that edits one field.
#include "platform/Console.h"
#include "platform/Keyboard.h"
#include "toolkit/FormInternal.h"
#include "toolkit/TextUtil.h"

namespace FormDetail {

namespace {

constexpr uint8_t AltF10 = 113;

// Holds references to the caller's field, step and exit code, so Leave writes its results straight
// back. Pos is the 1-based cursor position in the value.
struct Editor {
  FieldSpec& F;
  int& Step;
  uint8_t& Code;
  int Width;
  int Pos = 1;
  bool Left = false;  // the field has been left
  bool Enter = false; // ... with Enter

  bool IsDate() const { return F.Kind == FieldKind::Date; }
  // In a date (MM/DD/YYYY), positions 3 and 6 hold the fixed slashes, which cursor moves step
  // over.
  bool IsSlash(int pos) const { return IsDate() && (pos == 3 || pos == 6); }

  // Only marks the field as left; EditField then runs the checks, which may send the cursor back
  // into the field.
  void Leave(uint8_t code, int step) {
    Code = code;
    Step = step;
    Left = true;
  }
  void Forward() { Leave(ExitNext, 1); }
  void Backward(uint8_t code = ExitPrevious) { Leave(code, -1); }

  void Pad() {
    if (F.Value.size() < static_cast<size_t>(Width))
      F.Value.resize(static_cast<size_t>(Width), ' ');
  }
  void Redraw() { DrawValue(F); }

  int TypedLength() const { return static_cast<int>(Trim(F.Value).size()); }

  void MoveLeft() {
    if (Pos == 1) {
      if (F.ExitMode != LeaveNever) Backward();
      return;
    }
    --Pos;
    if (IsSlash(Pos)) --Pos;
  }

  void MoveRight() {
    if (Pos >= Width) {
      if (F.ExitMode != LeaveNever) Forward();
      return;
    }
    ++Pos;
    if (IsSlash(Pos)) ++Pos;
    // A free field is left when the cursor passes the typed text: with AB typed, moving from
    // position 2 to 3 goes on to the next field.
    if (F.ExitMode == LeaveFreely && Pos > TypedLength()) Forward();
  }

  void Type(uint8_t ch) {
    ch = TypedCase(F.Kind, ch);
    if (!KindAccepts(F.Kind, ch)) {
      Beep();
      return;
    }
    Pad();
    // A 9 in a date's first position writes 99/99/9999, which the date check accepts unread when
    // Decimals is 0.
    if (IsDate() && Pos == 1 && ch == '9' && F.Decimals == 0) {
      F.Value = PadRight("99/99/9999", Width, ' '); // then moves on like any typed digit
      F.Value.resize(static_cast<size_t>(Width));
    } else {
      F.Value[static_cast<size_t>(Pos - 1)] = static_cast<char>(ch);
    }
    Redraw();
    // Typing on the last position leaves the field. Where fields never leave, the cursor stays
    // there and the next character overwrites it.
    if (Pos >= Width) {
      if (F.ExitMode != LeaveNever) Forward();
      return;
    }
    ++Pos;
    if (IsSlash(Pos)) ++Pos;
  }

  void DeleteAt(int pos) {
    // Padding first keeps pos inside the string; padding again restores the width that the erase
    // took away.
    Pad();
    F.Value.erase(static_cast<size_t>(pos - 1), 1);
    Pad();
    Redraw();
  }

  void Backspace() {
    if (IsDate()) { // nothing is deleted in a date; the first position still leaves
      Beep();
      if (Pos > 1) {
        --Pos;
        if (IsSlash(Pos)) --Pos;
      } else if (F.ExitMode != LeaveNever) {
        Backward(ExitBackspace);
      }
      return;
    }
    // On the first position, Backspace deletes that character and then leaves backwards.
    if (Pos == 1) {
      DeleteAt(1);
      if (F.ExitMode != LeaveNever) Backward(ExitBackspace);
      return;
    }
    --Pos;
    DeleteAt(Pos);
  }

  void Tab() {
    if (IsDate()) {
      if (Pos < 3)
        Pos = 4;
      else if (Pos < 6)
        Pos = 7;
      else if (F.ExitMode != LeaveNever) // the year's Tab stays put where fields never leave
        Forward();
      return;
    }
    if (F.ExitMode == LeaveOnTab) {
      Forward();
      return;
    }
    // Tab stops fall every five columns: from 7 the cursor goes to 10, and from 10 to 15. It moves
    // by MoveRight, so it can leave a free field past the typed text.
    int stop = (Pos / 5 + 1) * 5;
    while (!Left && Pos < stop) {
      int before = Pos;
      MoveRight();
      if (Pos == before) break; // held on the last position
    }
  }

  void ShiftTab() {
    if (IsDate()) {
      Pos = Pos >= 7 ? 4 : 1;
      return;
    }
    // From 7 the stop is 5. From 1 to 5 the stop is 0, so the cursor walks to the first position
    // and then leaves backwards, unless the field never leaves.
    int stop = (Pos - 1) / 5 * 5;
    while (!Left && (stop == 0 || Pos > stop)) {
      int before = Pos;
      MoveLeft();
      if (Pos == before) break; // held on the first position
    }
  }

  void Insert() {
    if (IsDate()) {
      Beep();
      return;
    }
    Pad();
    F.Value.insert(static_cast<size_t>(Pos - 1), 1, ' ');
    // The blank pushes the rest right, and the last character falls off.
    F.Value.resize(static_cast<size_t>(Width));
    Redraw();
  }

  void ClearToEnd() {
    Pad();
    for (int p = Pos; p <= Width; ++p)
      if (!IsSlash(p)) F.Value[static_cast<size_t>(p - 1)] = ' ';
    Redraw();
  }

  void End() {
    int len = static_cast<int>(TrimRight(F.Value).size());
    Pos = len + 1 > Width ? Width : len + 1;
  }

  void Extended(uint8_t scan) {
    switch (scan) {
    case Scan::Home:
      Pos = 1;
      break;
    case Scan::End:
      End();
      break;
    case Scan::Left:
      MoveLeft();
      break;
    case Scan::Right:
      MoveRight();
      break;
    case Scan::Up:
      Backward();
      break;
    case Scan::Down:
      Forward();
      break;
    case Scan::ShiftTab:
      ShiftTab();
      break;
    case Scan::Ins:
      Insert();
      break;
    case Scan::Del:
      if (IsDate())
        Beep();
      else
        DeleteAt(Pos);
      break;
    case Scan::CtrlEnd:
      ClearToEnd();
      break;
    case AltF10:
      Leave(ExitEsc, 0); // Alt-F10 is Esc without a word
      break;
    default:
      // Function keys end the field with their own scan code and keep the step unchanged.
      if (scan >= Scan::F1 && scan <= Scan::F10) {
        Leave(scan, Step);
      } else if (scan >= ExitAltF1 && scan <= ExitAltF9 &&
                 CurrentFormVariant() == FormVariant::Veltran) {
        Leave(scan, Step);
      }
      break; // anything else, Shift-F1 too, is ignored without a sound
    }
  }

  void Key(uint8_t key) {
    switch (key) {
    case Key::Extended:
      Extended(ReadKey());
      break;
    case Key::Backspace:
      Backspace();
      break;
    case Key::Tab:
      Tab();
      break;
    case Key::Enter:
      Enter = true;
      Forward();
      break;
    case Key::Esc:
      Leave(ExitEsc, 0);
      break;
    default:
      Type(key);
      break;
    }
  }

  // Kind checks run only for Previous, Next and F10. Esc, Backspace on the first position and the
  // other function keys skip them.
  bool KindCheckRuns() const { return Code == ExitPrevious || Code == ExitNext || Code == ExitF10; }

  // Checks on leaving; false when the field must be edited again.
  bool Checks(WindowStack& stack) {
    if (KindCheckRuns()) {
      if (F.Kind == FieldKind::Integer && !CheckInteger(F)) {
        Beep();
        return false;
      }
      if (F.Kind == FieldKind::Real) {
        if (!NormaliseReal(F)) {
          Beep();
          return false;
        }
      }
      if (F.Kind == FieldKind::Date && !CheckDate(F, stack)) return false;
    }
    // a must-fill field holds the cursor whatever key left it, Esc included
    if (F.Brackets == MustFill && !CheckFilled(F, stack)) return false;
    return true;
  }
};

} // namespace

// Loops over keys until the field is left and its checks pass; a failed check starts editing again
// at position 1. The formatting on leaving runs after that, whatever the exit code.
void EditField(FieldSpec& f, int& step, uint8_t& exitCode, WindowStack& stack, bool popupOpen) {
  Editor e{f, step, exitCode, FieldWidth(f)};
  e.Pad();
  // Pad has made the value at least Width long, so indexes 2 and 5 exist once Width is 6 or more.
  if (e.IsDate() && e.Width >= 6) { // the separators are fixed in the value
    f.Value[2] = '/';
    f.Value[5] = '/';
  }
  e.Redraw();
  for (;;) {
    Console().TextAttr = FieldAttr(f);
    GotoXY(f.Col + e.Pos - 1, f.Row);
    CursorOn(true);
    e.Key(ReadKey());
    if (!e.Left) continue;
    if (e.Checks(stack)) {
      // Entered is set only when Enter left the field and the checks passed.
      if (e.Enter) f.Entered = 1;
      break;
    }
    // a closed error box leaves the pop-up's interior current
    if (popupOpen) ActivateLevel(stack, stack.Count - 1);
    e.Left = e.Enter = false;
    e.Pos = 1;
  }
  FormatOnLeave(f);
  GotoXY(f.Col, f.Row);
}

} // namespace FormDetail
