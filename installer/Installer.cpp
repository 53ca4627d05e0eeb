// The installer's main routine: the form, one installation attempt after
// another, and the closing text.
#include "installer/Installer.h"
#include "platform/Console.h"
#include "platform/Keyboard.h"
#include "toolkit/TextUtil.h"

// Set only when an attempt copies enough files. It ends the loop in RunInstaller, so the form is
// not offered again after a successful install.
bool InstallDone = false;

namespace {

constexpr const char* Signature = "Korell Avionics Software, Customer Support";

void OpenCopyingWindow() {
  OpenWindow(CopyingWindow, 0, SetupStack);
}

// Both fields are trimmed into the run's state. Every trailing backslash is stripped, so
// "C:\VELTRANO\" becomes "C:\VELTRANO", and "C:\" becomes "C:".
void TakeFormValues() {
  SourceDrive = Trim(InstallForm->Fields[SourceField].Value);
  DestinationDir = Trim(InstallForm->Fields[DestinationField].Value);
  while (!DestinationDir.empty() && DestinationDir.back() == '\\')
    DestinationDir.pop_back();
}

// The first flush drops keys typed before the window appeared, so ReadKey waits for a fresh press.
// The second flush drops whatever else is pending before the window closes.
void ShowComplete() {
  OpenWindow(CompleteWindow, 0, SetupStack);
  WriteClosingText();
  FlushKeys();
  ReadKey();
  FlushKeys();
  CloseWindow(CompleteWindow, SetupStack);
}

} // namespace

void WriteClosingText() {
  WriteLn(" Veltrano Version 2.2 is now installed on your hard disk");
  WriteLn(" drive.  You may now either place your original diskette in");
  WriteLn(" a safe place, or pass it along to a friend.  To access the");
  WriteLn(" Veltrano Program, boot your computer as you normally do,");
  // The path shown is DestinationDir as TakeFormValues left it, with no trailing backslash.
  WriteLn(" then type: CD " + DestinationDir + " and Press ENTER or RETURN.");
  WriteLn(" Then type VELTRANO followed by the ENTER or RETURN Key.");
  WriteLn();
  WriteLn(" We at Korell, thank-you for choosing Veltrano");
  WriteLn(" as your access method to DUAT.  Please inform us if you");
  WriteLn(" experience any problems or have any comments.  We want to know!");
  WriteLn();
  // One column short of the edge, so the line does not wrap.
  Write(PadLeft(Signature, CompleteWindow.Width - 1, ' '));
}

// Each pass shows the form: Esc ends the loop, and F10 (or Y to the continue question) runs one
// attempt. When the directory cannot be made, CopyCount is set to 0, so CopyingComplete fails and
// the form returns for another try.
void RunInstaller() {
  SetTimeStampBase(TimeStampBase::Midnight);
  SetFormVariant(FormVariant::Vsetup);
  InitScreen();
  // The cursor is saved before any window opens and put back at the end, two rows higher.
  const int cursorX = WhereX(), cursorY = WhereY();
  SetupStack = WindowStack();
  InstallDone = false;
  BuildInstallerScreens();
  OpenWindow(SetupMainWindow, 0, SetupStack);

  while (!InstallDone && RunInstallForm()) {
    TakeFormValues();
    OpenCopyingWindow();
    if (MakeDestinationDir())
      CopyAllFiles();
    else
      CopyCount = 0;
    CloseWindow(CopyingWindow, SetupStack);
    if (CopyingComplete()) {
      InstallDone = true;
      ShowComplete();
    }
  }

  // The form's window stays open between attempts, so it is closed only here. ReleaseInstallForm
  // must come after this close, because it frees the form whose Window is read here.
  CloseWindow(InstallForm->Window, SetupStack);
  CloseWindow(SetupMainWindow, SetupStack);
  ReleaseInstallForm();
  // The viewport goes back to the whole 80x25 screen before the cursor is placed.
  Window(1, 1, 80, 25);
  GotoXY(cursorX, cursorY - 2);
  CursorOn(true);
}
