// The installer's windows, its drive and directory form and its two
// question boxes.
#include "installer/Installer.h"

// These are shared by the installer's files. BuildInstallerScreens fills them, and it must run
// before any of these windows or boxes is opened.
WindowStack SetupStack;
WindowSpec SetupMainWindow, CopyingWindow, CompleteWindow;
std::unique_ptr<FormSpec> InstallForm;
ChoiceSpec ContinueChoice, RetryChoice;

namespace {

constexpr const char* SupportLine =
    "If you have any problems, please call Korell Support at (316) 555-0147";

// Common layout of both form fields: column 20, bracketed, not required, left freely, black on
// light gray. Only the label, row, length, starting value and the check stored in Validate differ.
FieldSpec PathField(const char* label, uint16_t row, uint16_t len, const char* value,
                    FieldCheck check) {
  FieldSpec f;
  f.Brackets = Bracketed;
  f.Required = 0;
  f.ExitMode = LeaveFreely;
  f.Label = label;
  f.LabelFore = Palette[Yellow];
  f.LabelBack = Palette[Blue];
  f.Col = 20;
  f.Row = row;
  f.Len = len;
  f.Kind = FieldKind::Path;
  f.Justify = JustifyNone;
  f.EditFore = Palette[Black];
  f.EditBack = Palette[LightGray];
  f.MaskChar = 0;
  f.FillChar = ' ';
  f.Value = value;
  f.Validate = check;
  return f;
}

// A fresh form is made on each call, replacing any earlier one. Its fields sit at indices 1 and 2
// (SourceField, DestinationField), matching FieldCount 2.
void BuildForm() {
  InstallForm = std::make_unique<FormSpec>();
  FormSpec& form = *InstallForm;
  form.Window = {.Left = 3,
                 .Top = 3,
                 .Width = 60,
                 .Height = 9,
                 .FrameBack = Palette[Magenta],
                 .Back = Palette[Blue],
                 .Fore = Palette[Yellow],
                 .Shadow = 1,
                 .FrameStyle = 3,
                 .Title = "Enter your Source and Destination Drives for Installation",
                 .ExtraLines = 2,
                 .Lines = {"Press the F10 Key to Begin     Press {Esc} Key to Exit"}};
  form.FieldCount = 2;

  FieldSpec& source = form.Fields[SourceField];
  // The field is one column wide, for one drive letter, and starts as A. CheckSourceDrive accepts
  // only A or B as the first character.
  source = PathField("Source    ", 2, 1, "A", CheckSourceDrive);
  source.Help[0] = "Enter the Drive Letter where your Veltrano";
  source.Help[1] = "diskette is located (Either A or B).  Press";
  source.Help[2] = "ENTER or RETURN to Continue.";

  FieldSpec& dest = form.Fields[DestinationField];
  // The field has 25 columns for the path and starts as C:\VELTRANO. CheckDestination rejects a
  // path that starts with the source drive or names the same folder.
  dest = PathField("Destination    ", 5, 25, "C:\\VELTRANO", CheckDestination);
  dest.Help[0] = "Enter the Destination Drive and Subdirectory";
  dest.Help[1] = "you would like your Veltrano files to be";
  dest.Help[2] = "located. (Ex. C:\\VELTRANO)";
}

// Letters and their texts are stored from index 1: "YN" gives Letters[1]='Y' and Letters[2]='N'.
// At most 10 letters are copied, and texts needs one entry for each letter copied.
ChoiceSpec Choice(WindowSpec window, const char* question, const char* hint, char deflt,
                  const char* letters, const char* const* texts) {
  ChoiceSpec c;
  c.Window = window;
  c.Question = question;
  c.Hint = hint;
  c.Default = deflt;
  for (int i = 0; letters[i] != 0 && i < 10; ++i) {
    c.Letters[i + 1] = letters[i];
    c.LetterTexts[i + 1] = texts[i];
  }
  return c;
}

} // namespace

// Every window, the form and both choice boxes are filled here. Calling this again rebuilds
// InstallForm, discarding the earlier form and its values.
void BuildInstallerScreens() {
  // The title ends with SetupVersion, giving "Ver. 2.2a".
  SetupMainWindow = {.Left = 1,
                     .Top = 1,
                     .Width = 78,
                     .Height = 23,
                     .FrameBack = Palette[Blue],
                     .Back = Palette[LightGray],
                     .Fore = Palette[White],
                     .Pattern = 1,
                     .Title = "Korell   Veltrano Hard Drive Installation Program  Ver. " +
                              std::string(SetupVersion),
                     .Footer = SupportLine};

  BuildForm();

  // RunInstaller opens this window for each attempt and closes it once copying is over.
  CopyingWindow = {.Left = 3,
                   .Top = 10,
                   .Width = 70,
                   .Height = 5,
                   .FrameBack = Palette[White],
                   .Back = Palette[White],
                   .Fore = Palette[Black],
                   .Shadow = 1,
                   .Title = "Copying Files:"};

  // Width 65 also sets where WriteClosingText right-aligns its last line: padded to 64 columns.
  CompleteWindow = {.Left = 5,
                    .Top = 3,
                    .Width = 65,
                    .Height = 13,
                    .FrameBack = Palette[Magenta],
                    .Back = Palette[Blue],
                    .Fore = Palette[Yellow],
                    .Shadow = 1,
                    .FrameStyle = 3,
                    .Title = " Installation Complete ",
                    .ExtraLines = 2,
                    .Lines = {"Press any Key To Exit"}};

  // The arrays are static, so the text pointers stored in the choice boxes stay valid after this
  // function returns.
  static const char* const YesNo[] = {"Yes", "No"};
  // CheckDestination asks this through AskUntil, which repeats the question until Y or N is
  // answered.
  ContinueChoice = Choice({.Left = 36,
                           .Top = 13,
                           .Width = 31,
                           .Height = 2,
                           .FrameBack = Palette[White],
                           .Back = Palette[White],
                           .Fore = Palette[Black],
                           .Shadow = 1,
                           .FrameStyle = 2},
                          "Do you want to Continue?", "Y - Yes, N - No", 0, "YN", YesNo);

  // The question's text is set before each use.
  static const char* const RetryQuit[] = {"Retry", "Quit"};
  // Defaults to R. The red box sits at top 17, below the copying window, which starts at top 10
  // and is 5 rows high.
  RetryChoice = Choice({.Left = 10,
                        .Top = 17,
                        .Width = 60,
                        .Height = 2,
                        .FrameBack = Palette[Red],
                        .Back = Palette[Red],
                        .Fore = Palette[White],
                        .Shadow = 1,
                        .FrameStyle = 2},
                       "", "R - Retry, Q - Quit", 'R', "RQ", RetryQuit);
}
