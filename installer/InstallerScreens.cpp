// The installer's windows, its drive and directory form and its two
// question boxes.
#include "installer/Installer.h"

WindowStack SetupStack;
WindowSpec SetupMainWindow, CopyingWindow, CompleteWindow;
std::unique_ptr<FormSpec> InstallForm;
ChoiceSpec ContinueChoice, RetryChoice;

namespace {

constexpr const char* SupportLine =
    "If you have any problems, please call Korell Support at (316) 555-0147";

WindowSpec Box(uint16_t left, uint16_t top, uint16_t width, uint16_t height, uint8_t frameBack,
               uint8_t back, uint8_t fore, uint8_t frameStyle, uint8_t shadow) {
  WindowSpec w;
  w.Left = left;
  w.Top = top;
  w.Width = width;
  w.Height = height;
  w.FrameBack = frameBack;
  w.Back = back;
  w.Fore = fore;
  w.Shadow = shadow;
  w.Pattern = 0;
  w.ShadowBack = Palette[Black];
  w.FrameStyle = frameStyle;
  w.TitleAlign = 3;
  w.ExtraLines = 0;
  return w;
}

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

void BuildForm() {
  InstallForm = std::make_unique<FormSpec>();
  FormSpec& form = *InstallForm;
  form.Window = Box(3, 3, 60, 9, Palette[Magenta], Palette[Blue], Palette[Yellow], 3, 1);
  form.Window.Title = "Enter your Source and Destination Drives for Installation";
  form.Window.ExtraLines = 2;
  form.Window.Lines[0] = "Press the F10 Key to Begin     Press {Esc} Key to Exit";
  form.FieldCount = 2;

  FieldSpec& source = form.Fields[SourceField];
  source = PathField("Source    ", 2, 1, "A", CheckSourceDrive);
  source.Help[0] = "Enter the Drive Letter where your Veltrano";
  source.Help[1] = "diskette is located (Either A or B).  Press";
  source.Help[2] = "ENTER or RETURN to Continue.";

  FieldSpec& dest = form.Fields[DestinationField];
  dest = PathField("Destination    ", 5, 25, "C:\\VELTRANO", CheckDestination);
  dest.Help[0] = "Enter the Destination Drive and Subdirectory";
  dest.Help[1] = "you would like your Veltrano files to be";
  dest.Help[2] = "located. (Ex. C:\\VELTRANO)";
}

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

void BuildInstallerScreens() {
  SetupMainWindow = Box(1, 1, 78, 23, Palette[Blue], Palette[LightGray], Palette[White], 1, 0);
  SetupMainWindow.Pattern = 1;
  SetupMainWindow.Title = "Korell   Veltrano Hard Drive Installation Program  Ver. 2.2a";
  SetupMainWindow.Footer = SupportLine;

  BuildForm();

  CopyingWindow = Box(3, 10, 70, 5, Palette[White], Palette[White], Palette[Black], 1, 1);
  CopyingWindow.Title = "Copying Files:";

  CompleteWindow = Box(5, 3, 65, 13, Palette[Magenta], Palette[Blue], Palette[Yellow], 3, 1);
  CompleteWindow.Title = " Installation Complete ";
  CompleteWindow.ExtraLines = 2;
  CompleteWindow.Lines[0] = "Press any Key To Exit";

  static const char* const YesNo[] = {"Yes", "No"};
  ContinueChoice = Choice(Box(36, 13, 31, 2, Palette[White], Palette[White], Palette[Black], 2, 1),
                          "Do you want to Continue?", "Y - Yes, N - No", 0, "YN", YesNo);

  // The question's text is set before each use.
  static const char* const RetryQuit[] = {"Retry", "Quit"};
  RetryChoice = Choice(Box(10, 17, 60, 2, Palette[Red], Palette[Red], Palette[White], 2, 1), "",
                       "R - Retry, Q - Quit", 'R', "RQ", RetryQuit);
}
