// The one-letter question box.
#include "FormFixture.h"
#include "platform/Console.h"

namespace {

// A box at column 36, row 15, 31 wide and two rows high, with Y and N in letter slots 1 and 2 and
// Y as the default.
class FormChoiceTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    ChoiceBox = ChoiceSpec{};
    WindowSpec& w = ChoiceBox.Window;
    w.Left = 36, w.Top = 15, w.Width = 31, w.Height = 2;
    w.FrameBack = White, w.Back = White, w.Fore = Black;
    w.Shadow = 1, w.FrameStyle = 2;
    w.Title = "Answer Question";
    ChoiceBox.Question = "Screen ok? (Yes to Save)";
    ChoiceBox.Hint = "Y - Yes, N - No";
    ChoiceBox.Default = 'Y';
    ChoiceBox.Letters[1] = 'Y', ChoiceBox.Letters[2] = 'N';
    ChoiceBox.LetterTexts[1] = "Yes", ChoiceBox.LetterTexts[2] = "No";
  }
};

struct ChoiceCase {
  const char* Keys;
  char Answer;
  int Beeps; // the box's own beep included
};

TEST_F(FormChoiceTest, Answers) {
  // Every count includes the one beep the box gives when it opens. "xy" adds one for the x and
  // answers Y.
  const ChoiceCase cases[] = {
      {"{Enter}", 'Y', 1}, {"n", 'N', 1},         {"y", 'Y', 1},        {"{Esc}", 0, 1},
      {"xy", 'Y', 2},      {"x{Enter}n", 'N', 3}, {"!{Enter}", 'Y', 2}, {"{Right}", 'Y', 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keys);
    ResetSpeaker();
    Keys(c.Keys);
    EXPECT_EQ(AskChoice(ChoiceBox, Stack), c.Answer);
    EXPECT_EQ(Beeps(), c.Beeps);
    EXPECT_EQ(Stalls, 0);
    // Each case checks that the box took all of its keys and left none waiting.
    EXPECT_FALSE(KeyPressed());
  }
}

TEST_F(FormChoiceTest, DrawsTheQuestionAndPutsEverythingBack) {
  PaintScreen();
  WindowSpec form = FormWindow(); // asked from inside a form, as the programs do
  uint8_t skip = 0;
  OpenWindow(form, skip, Stack);
  auto before = Snapshot();
  GotoXY(7, 9);
  Console().TextAttr = 0x2A;
  Console().CheckBreak = true;
  std::string question, hint;
  // The question and hint are read inside the box, on rows 16 and 17, columns 37 to 67. This
  // happens while the box waits, and then n answers it.
  SetStuckHandler([&] {
    question = ScreenText(16, 37, 67);
    hint = ScreenText(17, 37, 67);
    PushKey('n');
  });
  EXPECT_EQ(AskChoice(ChoiceBox, Stack), 'N');
  // Question at (31 + 2 - 28) / 2 = 2, its field two past its end.
  EXPECT_EQ(question, " Screen ok? (Yes to Save) [Y]  ");
  EXPECT_EQ(hint, "        Y - Yes, N - No        ");
  // After the box closes, the screen, cursor, text attribute and break flag are all as they were
  // before it opened.
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(WhereX(), 7);
  EXPECT_EQ(WhereY(), 9);
  EXPECT_EQ(Console().TextAttr, 0x2A);
  EXPECT_TRUE(Console().CheckBreak);
  EXPECT_EQ(Stack.Count, 2);
}

TEST_F(FormChoiceTest, NoDefaultNeedsALetter) {
  ChoiceBox.Default = 0;
  Keys("{Enter}q");
  EXPECT_EQ(AskChoice(ChoiceBox, Stack), 0); // the stall's Esc
  // With no default, Enter beeps and q, not yet a letter, beeps too. With the box's own beep that
  // makes three, and the stall's Esc then returns 0.
  EXPECT_EQ(Beeps(), 3);
  ChoiceBox.Letters[3] = 'Q';
  // Once Q is in slot 3, a lower-case q answers 'Q'.
  Keys("q");
  EXPECT_EQ(AskChoice(ChoiceBox, Stack), 'Q');
}

} // namespace
