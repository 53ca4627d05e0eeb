// The checks run when the pilot leaves a field of the parameters form.
#include <string_view>

#include "startup/ParamsEditor.h"
#include "startup/StartupState.h"
#include "toolkit/TextUtil.h"

namespace {

constexpr int32_t MessageTime = 1000;

// An empty field reads as a space, which none of the letter sets contain, so FirstOf rejects it.
char First(const FieldSpec& f) {
  return f.Value.empty() ? ' ' : f.Value[0];
}

// Accepts when the first character is one of the letters, else says so.
bool FirstOf(const FieldSpec& f, std::string_view letters, std::string_view message) {
  // Only the first character counts: "3X" passes as COM3, while "X3" fails.
  if (letters.find(First(f)) != std::string_view::npos) return true;
  ErrorBox(message, 1, MessageTime, ProgramStack);
  return false;
}

bool IsYesOrNo(const FieldSpec& f) {
  return f.Value == "Y" || f.Value == "N";
}

void MustEnterYesOrNo() {
  ErrorBox("Must enter a (Y)es or (N)o", 1, MessageTime, ProgramStack);
}

} // namespace

namespace ParamCheck {

bool ComPort(FieldSpec& f) {
  return FirstOf(f, "1234", "Please enter COM1, COM2, COM3 or COM4");
}

bool Speed(FieldSpec& f) {
  // A leading zero becomes a space, so "0300" is accepted as " 300". "300 " still fails, because
  // the match must be exact.
  if (!f.Value.empty() && f.Value[0] == '0') f.Value[0] = ' ';
  for (std::string_view speed : {" 300", "1200", "2400", "4800", "9600"})
    if (f.Value == speed) return true;
  ErrorBox("Please enter 300/1200/2400/4800 or 9600", 1, MessageTime, ProgramStack);
  return false;
}

bool Parity(FieldSpec& f) {
  return FirstOf(f, "ENO", "Please enter an E, O or N");
}

bool DataBits(FieldSpec& f) {
  return FirstOf(f, "78", "Please enter 7 or 8");
}

bool StopBits(FieldSpec& f) {
  return FirstOf(f, "12", "Please enter a 1 or 2");
}

bool PrinterPort(FieldSpec& f) {
  return FirstOf(f, "12", "Please enter LPT1 or LPT2");
}

bool PulseTone(FieldSpec& f) {
  return FirstOf(f, "PT", "Please enter P or T");
}

bool Colour(FieldSpec& f) {
  return FirstOf(f, "BC", "Please enter C or B");
}

bool Video(FieldSpec& f) {
  return FirstOf(f, "BD", "Please enter D or B");
}

bool YesOrNo(FieldSpec& f) {
  if (IsYesOrNo(f)) return true;
  MustEnterYesOrNo();
  return false;
}

bool Graphics(FieldSpec& f) {
  // Y is accepted only when an EGA/VGA adapter was detected; without one the pilot sees a message
  // about the card instead of the Y/N prompt.
  if (f.Value == "N" || (f.Value == "Y" && EgaVgaPresent)) return true;
  if (f.Value == "Y")
    ErrorBox("EGA or VGA Card not Detected", 1, 0, ProgramStack);
  else
    MustEnterYesOrNo();
  return false;
}

bool DecoderSwitch(FieldSpec& f) {
  if (!IsYesOrNo(f)) {
    MustEnterYesOrNo();
    return false;
  }
  // Remembered here so that DecoderText knows whether the decoder command line is required.
  DecoderRequired = f.Value == "Y";
  return true;
}

bool DecoderText(FieldSpec& f) {
  // Fewer than two non-blank characters are refused, but only while the decoder is switched on.
  if (!DecoderRequired || Trim(f.Value).size() >= 2) return true;
  ErrorBox("You must enter a Decoder Command Line", 1, MessageTime, ProgramStack);
  // Not an exit code: the next Esc or function key here edits the field
  // again instead of leaving the form.
  ForcedExitCode = ExitPrevious;
  return false;
}

// A blank value only draws a message and is still accepted. A Y to the screen question sets
// ForcedExitCode to ExitF10, which leaves the form as F10 would.
bool EndOfForm(FieldSpec& f) {
  if (Trim(f.Value).empty())
    ErrorBox("We would really like to know this", 1, MessageTime, ProgramStack);
  if (AskScreenOk() == 'Y') ForcedExitCode = ExitF10;
  return true;
}

} // namespace ParamCheck
