// The one-letter question box.
#include "platform/Console.h"
#include "toolkit/FormInternal.h"

using namespace FormDetail;

// Fills only slots 1 and 2. Slots from 3 on keep whatever they held, and AskChoice reads letters
// up to the first 0.
void OfferYesNo(ChoiceSpec& choice) {
  choice.Letters[1] = 'Y';
  choice.LetterTexts[1] = "Yes";
  choice.Letters[2] = 'N';
  choice.LetterTexts[2] = "No";
}

// Edits a one-character field until Esc or a letter listed in Letters, beeping and editing again
// on anything else. The cursor, text attribute and break checking are put back before returning.
char AskChoice(ChoiceSpec& choice, WindowStack& stack) {
  int cursorX = WhereX(), cursorY = WhereY();
  uint8_t attr = Console().TextAttr;
  bool checkBreak = Console().CheckBreak;
  Console().CheckBreak = false;

  const WindowSpec& w = choice.Window;
  FieldSpec field;
  field.Kind = FieldKind::UpperNum;
  field.Brackets = Bracketed;
  field.Len = 1;
  field.LabelFore = field.EditFore = w.Fore;
  field.LabelBack = field.EditBack = w.Back;
  // no default answer shows a blank, which Enter cannot answer with
  field.Value = std::string(1, choice.Default != 0 ? choice.Default : ' ');

  OpenWindow(w, 0, stack);
  int length = static_cast<int>(choice.Question.size());
  // The question and its " [ ]" take length + 4 columns, centred in Width + 2. A 20-character
  // question in a 40-wide window starts at (42 - 24) / 2 = 9.
  int qx = std::max(1, (w.Width + 2 - (length + 4)) / 2); // a long question starts at the edge
  GotoXY(qx, 1);
  Write(choice.Question + " [ ]");
  // The field sits on the blank between the brackets, two columns past the question's end.
  field.Col = static_cast<uint16_t>(qx + length + 2);
  GotoXY(std::max(1, (w.Width + 2 - static_cast<int>(choice.Hint.size())) / 2), 2);
  Write(choice.Hint);
  Beep();
  DrawField(field);

  char answer = 0;
  int step = 1;
  uint8_t code = 0;
  for (;;) {
    CursorOn(true);
    EditField(field, step, code, stack, false);
    CursorOn(false);
    if (code == ExitEsc) break;
    char typed = field.Value.empty() ? ' ' : field.Value[0];
    for (int i = 1; i <= 10 && choice.Letters[i] != 0; ++i)
      if (choice.Letters[i] == typed) {
        answer = typed;
        break;
      }
    if (answer != 0) break;
    Beep();
  }

  CloseWindow(w, stack);
  GotoXY(cursorX, cursorY);
  Console().TextAttr = attr;
  Console().CheckBreak = checkBreak;
  return answer;
}
