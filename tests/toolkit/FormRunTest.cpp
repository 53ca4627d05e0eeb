// Travel through a form, exit codes, the caller's checks and the two
// programs' differences.
#include "FormFixture.h"

namespace {

// Shared with the check callbacks, which receive only the field; SetUp resets the first three
// before every test.
int ValidateCalls = 0;
bool ValidateResult = true;
uint8_t ValidateForces = 0;
FormSpec* TheForm = nullptr;

bool CountingCheck(FieldSpec&) {
  ++ValidateCalls;
  // A non-zero ValidateForces is copied into ForcedExitCode, so a test can make the check overrule
  // the key that ended the field.
  if (ValidateForces != 0) ForcedExitCode = ValidateForces;
  return ValidateResult;
}

// Copies the checked field into field 4 so a test can see whether the form redraws other fields
// after an accepted check.
bool CopyingCheck(FieldSpec& f) {
  TheForm->Fields[4].Value = f.Value;
  return true;
}

class FormRunTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    ValidateCalls = 0;
    ValidateResult = true;
    ValidateForces = 0;
    Form = std::make_unique<FormSpec>();
    Form->Window = FormWindow();
    // Fields 1, 3, 4 editable, 2 shown only; all at column 20, rows 1..4.
    Form->FieldCount = 4;
    for (int i = 1; i <= 4; ++i) {
      FieldSpec& f = Form->Fields[i];
      f = Field(0, 5);
      f.Row = static_cast<uint16_t>(i);
      f.Label = "Field" + std::to_string(i) + " ";
    }
    Form->Fields[2].Brackets = ShowOnly;
    Form->Fields[2].Value = "SHOWN";
    // TheForm must point at this test's form before any run, since CopyingCheck reaches field 4
    // through it.
    TheForm = Form.get();
  }

  // Opens and draws the form, queues keys, then runs it; current goes in as the starting field and
  // comes back as the field the form ended on.
  uint8_t Run(const std::string& keys, int& current) {
    OpenForm(*Form, Stack);
    Keys(keys);
    return RunForm(*Form, Stack, current);
  }

  std::unique_ptr<FormSpec> Form;
};

struct TravelCase {
  const char* Keys;
  int Start;
  int EndField;
  uint8_t Code;
};

TEST_F(FormRunTest, Travel) {
  // Field 2 is shown only, so moves skip it: Down from 1 lands on 3, Down from 4 wraps to 1, Up
  // from 1 stays on 1, Up from 3 reaches 1, and a start of 0 or 2 begins on the next editable
  // field.
  const TravelCase cases[] = {
      {"{F10}", 0, 1, 68},       {"{Down}{F10}", 0, 3, 68},  {"{Down}{Down}{F10}", 0, 4, 68},
      {"{Down}{F10}", 4, 1, 68}, {"{Up}{F10}", 1, 1, 68},    {"{Up}{F10}", 3, 1, 68},
      {"{F10}", 2, 3, 68},       {"{Esc}", 4, 4, 2},         {"{F1}", 3, 3, 59},
      {"{AF1}", 1, 1, 104},      {"{AF10}", 1, 1, 2},        {"{Enter}{Enter}{F5}", 0, 4, 63},
      {"{BS}{F10}", 3, 1, 68},   {"{Right}{F10}", 1, 3, 68},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keys + std::string(" from ") + std::to_string(c.Start));
    int current = c.Start;
    EXPECT_EQ(Run(c.Keys, current), c.Code);
    EXPECT_EQ(current, c.EndField);
    EXPECT_FALSE(KeyPressed());
    // Closing the window after each row lets every row start from the same window stack.
    CloseWindow(Form->Window, Stack);
  }
}

TEST_F(FormRunTest, ResumesWhereItEnded) {
  int current = 0;
  // F1 ends the run on field 3; the next RunForm call, without OpenForm, resumes editing there.
  EXPECT_EQ(Run("{Down}{F1}", current), ExitF1);
  ASSERT_EQ(current, 3);
  Keys("xy{F10}");
  EXPECT_EQ(RunForm(*Form, Stack, current), ExitF10);
  EXPECT_EQ(Form->Fields[3].Value, "xy   ");
  EXPECT_EQ(ScreenText(8, 25, 29), "xy   ");
}

// OpenForm clears Entered, draws brackets only around editable fields, and rewrites values to fit
// the width: the path is upper-cased and cut to 5 cells, and the real " +0012.5" becomes " 12.5".
TEST_F(FormRunTest, OpenFormDrawsAndClearsEntered) {
  Form->Fields[1].Entered = 1;
  Form->Fields[3].Kind = FieldKind::Path;
  Form->Fields[3].Value = "c:\\decode";
  Form->Fields[4].Kind = FieldKind::Real;
  Form->Fields[4].Value = " +0012.5";
  OpenForm(*Form, Stack);
  EXPECT_EQ(Form->Fields[1].Entered, 0);
  EXPECT_EQ(ScreenText(6, 17, 30), "Field1 [     ]");
  EXPECT_EQ(ScreenText(7, 17, 29), "Field2  SHOWN");
  EXPECT_EQ(Form->Fields[3].Value, "C:\\DE"); // upper case, stored cut to its width
  EXPECT_EQ(Form->Fields[4].Value, " 12.5");
}

TEST_F(FormRunTest, ValidateRunsOnMovesNotOnFunctionKeysInVeltran) {
  Form->Fields[1].Validate = CountingCheck;
  int current = 0;
  EXPECT_EQ(Run("{Enter}{Up}{Up}{F10}", current), ExitF10);
  EXPECT_EQ(ValidateCalls, 2); // Enter, Up; not F10, not Esc
}

// In the setup variant F3 ends the run without a check, and so does the stall's Esc, while F10
// runs the check once.
TEST_F(FormRunTest, ValidateRunsOnFunctionKeysButF3InSetup) {
  SetFormVariant(FormVariant::Vsetup);
  Form->Fields[1].Validate = CountingCheck;
  int current = 0;
  EXPECT_EQ(Run("{F3}", current), ExitF3);
  EXPECT_EQ(ValidateCalls, 0);
  EXPECT_EQ(RunForm(*Form, Stack, current), ExitEsc); // the stall's Esc
  EXPECT_EQ(ValidateCalls, 0);
  Keys("{F10}");
  EXPECT_EQ(RunForm(*Form, Stack, current), ExitF10);
  EXPECT_EQ(ValidateCalls, 1);
}

// Each failed check sends the form back into field 1: both Enters are checked and refused, and
// only Esc ends the form.
TEST_F(FormRunTest, FailedValidateEditsTheFieldAgain) {
  Form->Fields[1].Validate = CountingCheck;
  ValidateResult = false;
  int current = 0;
  EXPECT_EQ(Run("a{Enter}{Enter}{Esc}", current), ExitEsc);
  EXPECT_EQ(ValidateCalls, 2);
  EXPECT_EQ(current, 1);
}

TEST_F(FormRunTest, ValidateForcingF10EndsTheForm) {
  Form->Fields[3].Validate = CountingCheck;
  ValidateForces = ExitF10;
  int current = 3;
  EXPECT_EQ(Run("{Enter}", current), ExitF10);
  EXPECT_EQ(current, 3);
  EXPECT_FALSE(KeyPressed());
}

// The check both fails and forces ExitPrevious: the form stays in field 3 and the queued Esc is
// swallowed, so the editor stalls once and the Esc pushed by the handler ends the form.
TEST_F(FormRunTest, ForcedCodeThreeSwallowsOneEsc) {
  Form->Fields[3].Validate = CountingCheck;
  ValidateResult = false;
  ValidateForces = ExitPrevious;
  int current = 3;
  OpenForm(*Form, Stack);
  Keys("{Enter}{Esc}");
  int stalls = 0;
  SetStuckHandler([&] {
    ++stalls;
    EXPECT_EQ(Screen().CursorRow, 8); // still in field 3
    PushKey(27);
  });
  EXPECT_EQ(RunForm(*Form, Stack, current), ExitEsc);
  EXPECT_EQ(stalls, 1); // the first Esc did not end the form, the second did
  EXPECT_EQ(current, 3);
}

TEST_F(FormRunTest, AcceptedValidateRedrawsEveryField) {
  Form->Fields[3].Validate = CopyingCheck;
  int current = 3;
  EXPECT_EQ(Run("ab{Enter}{F10}", current), ExitF10);
  EXPECT_EQ(Form->Fields[4].Value.substr(0, 2), "ab");
  EXPECT_EQ(ScreenText(9, 25, 26), "ab");
}

TEST_F(FormRunTest, RequiredFieldHoldsTheFormOpen) {
  Form->Fields[3].Required = 1;
  int current = 0;
  // F10 on field 1 goes to field 3; Down leaves it without Enter; F10 again
  // comes back; Enter there, then F10 on field 4 ends.
  EXPECT_EQ(Run("{F10}{Down}{F10}{Enter}{F10}", current), ExitF10);
  EXPECT_EQ(current, 4);
  EXPECT_EQ(Form->Fields[3].Entered, 1);
  EXPECT_EQ(Beeps(), 0); // the form just goes back to the field, without a word
  // The form's window is the only entry added to the stack.
  EXPECT_EQ(Stack.Count, 2);
  EXPECT_FALSE(KeyPressed());
}

// Fields 5 to 40 are shown only except 36; in the default variant Down from field 1 skips to 36,
// while in the setup variant fields past 34 are not visited, so Down wraps back to field 1.
TEST_F(FormRunTest, SetupFormsStopAt34Fields) {
  Form->FieldCount = 40;
  for (int i = 5; i <= 40; ++i) {
    Form->Fields[i] = Field(0, 1);
    Form->Fields[i].Brackets = ShowOnly;
    Form->Fields[i].Row = 5;
  }
  Form->Fields[3].Brackets = Form->Fields[4].Brackets = ShowOnly;
  Form->Fields[36].Brackets = Bracketed;
  int current = 0;
  EXPECT_EQ(Run("{Down}{F10}", current), ExitF10);
  EXPECT_EQ(current, 36);
  CloseWindow(Form->Window, Stack);
  SetFormVariant(FormVariant::Vsetup);
  current = 0;
  EXPECT_EQ(Run("{Down}{F10}", current), ExitF10);
  EXPECT_EQ(current, 1);
}

} // namespace
