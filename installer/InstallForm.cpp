// The drive and directory form and the checks of its two fields.
#include <filesystem>

#include "installer/Installer.h"
#include "platform/Dos.h"
#include "toolkit/TextUtil.h"

namespace {

bool FormShown = false;

char AskUntil(ChoiceSpec& choice, const char* letters) {
  for (;;) {
    ChoiceBox = choice;
    char answer = AskChoice(ChoiceBox, SetupStack);
    for (const char* l = letters; *l != 0; ++l)
      if (answer == *l) return answer;
  }
}

// Drives are folders here, so two letters may name one folder: the installed
// program started from its own folder has the destination as its diskette.
bool SameFolder(const std::string& drive, const std::string& destination) {
  std::string dest = Trim(destination);
  while (dest.size() > 1 && dest.back() == '\\')
    dest.pop_back();
  std::string from = HostPath(drive + "\\"), to = HostPath(dest);
  std::error_code ec;
  return !from.empty() && !to.empty() && std::filesystem::equivalent(from, to, ec);
}

} // namespace

bool RunInstallForm() {
  FormSpec& form = *InstallForm;
  if (!FormShown) {
    OpenForm(form, SetupStack);
    FormShown = true;
  }
  int current = 0;
  for (;;) {
    uint8_t code = RunForm(form, SetupStack, current);
    if (code == ExitF10) return true;
    if (code == ExitEsc) return false;
    Beep();
  }
}

bool CheckSourceDrive(FieldSpec& field) {
  char first = field.Value.empty() ? ' ' : field.Value[0];
  if (first == 'A' || first == 'B') return true;
  ErrorBox("Must enter A or B.", 1, 0, SetupStack);
  return false;
}

bool CheckDestination(FieldSpec& field) {
  const std::string& source = InstallForm->Fields[SourceField].Value;
  std::string sourceDrive = std::string(1, source.empty() ? ' ' : source[0]) + ":";
  if (field.Value.compare(0, 2, sourceDrive) == 0 || SameFolder(sourceDrive, field.Value)) {
    ErrorBox("Source and Destination cannot be same", 1, 0, SetupStack);
    return false;
  }
  ForcedExitCode = AskUntil(ContinueChoice, "YN") == 'Y' ? ExitF10 : ExitEsc;
  return true;
}

void ReleaseInstallForm() {
  InstallForm.reset();
  FormShown = false;
}
