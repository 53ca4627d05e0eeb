// Running the parameters form, storing what it holds and applying changes.
#include "startup/ParamsEditor.h"

#include <string>

#include "online/Modem.h"
#include "online/SerialPort.h"
#include "platform/Console.h"
#include "platform/Dos.h"
#include "platform/SerialKit.h"
#include "startup/Config.h"
#include "startup/HelpViewer.h"
#include "startup/StartupState.h"
#include "startup/Veltran.h"
#include "toolkit/TextUtil.h"

// Cleared again by BuildScreens and by ResetStartup; nothing in this file sets it.
bool DecoderRequired = false;

namespace {

using namespace ParamField;

// The two display letters of CONFIG.FIL: video (D/B), then colour (C/B).
std::string ReadDisplayLetters() {
  DosTextReader file;
  std::string line;
  // A missing CONFIG.FIL reads as "DC", the same letters the form's own start values use.
  if (file.Open("CONFIG.FIL") != 0) return "DC";
  // An unreadable first line becomes empty, so the substr below yields "" and both letters show
  // blank.
  if (!file.ReadLine(line)) line.clear();
  file.Close();
  // Only the first two characters count; a one-character line yields just the video letter.
  return line.substr(0, 2);
}

void WriteDisplayLetters(const std::string& letters) {
  // The content passed is this one upper-cased, CRLF-ended line, so "bc" is stored as "BC".
  std::string line = UpperCase(letters) + "\r\n";
  ReplaceFileSafely("CONFIG.FIL", line.data(), line.size(), false);
}

std::string Number(unsigned n) {
  return std::to_string(n);
}

// A zero character, such as an unset parity, shows as an empty field instead of an embedded NUL.
std::string Letter(char c) {
  return c == 0 ? std::string() : std::string(1, c);
}

void ShowSettings(FormSpec& form, const std::string& letters) {
  // Every value is cut to 80 characters before it reaches the form.
  auto set = [&form](int field, std::string value) {
    if (value.size() > 80) value.resize(80);
    form.Fields[field].Value = std::move(value);
  };
  set(ComPort, Number(Config.ComPort));
  set(Baud, Number(Config.Baud));
  set(Parity, Letter(Config.Parity));
  set(DataBits, Number(Config.DataBits));
  set(StopBits, Number(Config.StopBits));
  set(LocalEcho, YesNo(Config.LocalEcho != 0));
  set(PrinterPort, Config.PrinterPort.Str());
  set(PrintAll, YesNo(Config.PrintAll != 0));
  set(DialCommand, Config.DialCommand.Str());
  set(PulseTone, Config.PulseTone.Str());
  set(DialPrefix, Config.DialPrefix.Str());
  set(ServiceNumber, UnscrambleText(Config.ServiceNumber.Str()));
  set(DialSuffix, Config.DialSuffix.Str());
  set(ColourLetter, letters.size() > 1 ? letters.substr(1, 1) : "");
  set(VideoLetter, letters.substr(0, 1));
  set(Graphics, YesNo(Config.Graphics != 0));
  set(UseDecoder, YesNo(Config.UseDecoder != 0));
  set(DecoderPath, Config.DecoderPath.Str());
  // The stored command is split over two lines of DecoderLineLen (59) characters. A 70-character
  // command shows 59 characters on the first line and 11 on the second; anything past 118
  // characters is not shown.
  std::string command = Config.DecoderCommand.Str();
  set(DecoderLine1, command.substr(0, DecoderLineLen));
  set(DecoderLine2, command.size() > DecoderLineLen ? command.substr(DecoderLineLen, DecoderLineLen)
                                                    : std::string());
  set(AutoLogon, YesNo(Config.AutoLogon != 0));
  set(AccessCode, UnscrambleText(Config.AccessCode.Str()));
  set(Password, UnscrambleText(Config.Password.Str()));
  set(ScreenWidth, Config.ScreenWidth.Str());
  set(LinesPerPage, Config.LinesPerPage.Str());
  set(DecodedWx, YesNo(Config.DecodedWx != 0));
  set(TailNumber, UnscrambleText(Config.TailNumber.Str()));
  set(ModemInit, Config.ModemInit.Str());
  set(ModemHangup, Config.ModemHangup.Str());
}

void StoreSettings(const FormSpec& form) {
  // first gives a space for an empty field, so Parity and Pulse/Tone never store a zero character.
  // yes counts only an exact upper-case Y, while Use Decoder and Decoded WX go through IsYes.
  auto value = [&form](int field) -> const std::string& { return form.Fields[field].Value; };
  auto first = [&value](int field) { return value(field).empty() ? ' ' : value(field)[0]; };
  auto yes = [&first](int field) { return static_cast<uint8_t>(first(field) == 'Y'); };
  Config.ComPort = StrToInt(value(ComPort));
  Config.Baud = StrToInt(value(Baud));
  Config.Parity = first(Parity);
  Config.DataBits = StrToByte(value(DataBits));
  Config.StopBits = StrToByte(value(StopBits));
  Config.LocalEcho = yes(LocalEcho);
  Config.PrinterPort = value(PrinterPort);
  Config.PrintAll = yes(PrintAll);
  Config.DialCommand = Trim(value(DialCommand));
  Config.PulseTone = std::string(1, first(PulseTone));
  Config.DialPrefix = Trim(value(DialPrefix));
  // Service number, access code, password and tail number are stored scrambled and untrimmed;
  // ShowSettings unscrambles them for the form.
  Config.ServiceNumber = ScrambleText(value(ServiceNumber));
  Config.DialSuffix = Trim(value(DialSuffix));
  Config.Graphics = yes(Graphics);
  Config.UseDecoder = IsYes(Trim(value(UseDecoder)));
  Config.DecoderPath = Trim(value(DecoderPath));
  // The two decoder lines are joined before trimming, rebuilding the one string ShowSettings
  // split.
  Config.DecoderCommand = Trim(value(DecoderLine1) + value(DecoderLine2));
  Config.AutoLogon = yes(AutoLogon);
  Config.AccessCode = ScrambleText(value(AccessCode));
  Config.Password = ScrambleText(value(Password));
  Config.ScreenWidth = Trim(value(ScreenWidth));
  Config.LinesPerPage = Trim(value(LinesPerPage));
  Config.DecodedWx = IsYes(Trim(value(DecodedWx)));
  Config.TailNumber = ScrambleText(value(TailNumber));
  Config.ModemInit = Trim(value(ModemInit));
  Config.ModemHangup = Trim(value(ModemHangup));
}

// Only the line settings and the modem init string count; a change to the hangup or dial strings
// is saved without reopening the port.
bool LineChanged(const ConfigRecord& old) {
  return Config.ComPort != old.ComPort || Config.Baud != old.Baud || Config.Parity != old.Parity ||
         Config.DataBits != old.DataBits || Config.StopBits != old.StopBits ||
         Config.ModemInit.Str() != old.ModemInit.Str();
}

// The old port number is closed because the edit may have chosen another port.
void ReopenPort(const ConfigRecord& old) {
  StartupPortCalls.ClosePort(old.ComPort);
  ModemReady = false;
  uint16_t status = StartupPortCalls.OpenPort(Config.ComPort, Config.Baud, Config.Parity,
                                              Config.DataBits, Config.StopBits);
  RxTicker.Text.clear();
  // PortNotOpen is treated like Done and the modem is still initialised; any other status shows
  // the error and skips initialisation.
  if (status != KitStatus::Done && status != KitStatus::PortNotOpen)
    ErrorBox("Unable to Open Com Port Selected", 1, 1000, ProgramStack);
  else
    StartupPortCalls.InitModem(20, 16);
}

void ReopenPrinter() {
  PrinterFile.Close();
  PrinterFile.Open("LPT" + Trim(Config.PrinterPort.Str()), DosFile::Write);
}

void Save(const FormSpec& form, const ConfigRecord& old) {
  // This must run first, because LineChanged and the printer check compare the new Config with the
  // copy taken before editing. The display letters come from the form fields, and SaveSettings
  // writes last.
  StoreSettings(form);
  WriteDisplayLetters(Trim(form.Fields[VideoLetter].Value) + Trim(form.Fields[ColourLetter].Value));
  if (LineChanged(old)) ReopenPort(old);
  if (Config.PrinterPort.Str() != old.PrinterPort.Str()) ReopenPrinter();
  SaveSettings();
}

void WriteHeadings() {
  TextColor(Palette[Yellow]);
  TextBackground(Palette[Blue]);
  PutText(6, 3, "TERMINAL SETUP");
  PutText(42, 3, "DIALING INFORMATION");
  PutText(6, 12, "DECODER INFORMATION");
  PutText(6, 19, "MODEM INIT/HANGUP STRINGS");
}

} // namespace

// Dereferences ParametersForm, so BuildParametersForm must have filled it. Config is copied before
// any edit so Save can tell what changed.
void EditCommParameters() {
  FormSpec& form = *ParametersForm;
  const std::string letters = ReadDisplayLetters();
  const ConfigRecord old = Config;
  ShowSettings(form, letters);
  OpenForm(form, ProgramStack);
  WriteHeadings();

  int current = 0;
  uint8_t code;
  for (;;) {
    // F1 shows help and F5 carries on silently; any other code except Esc and F10 beeps, and the
    // form runs again.
    code = RunForm(form, ProgramStack, current);
    if (code == ExitEsc || code == ExitF10) break;
    if (code == ExitF1)
      ShowHelpMenu();
    else if (code != ExitF5)
      Beep();
  }
  // Only F10 saves; Esc leaves Config untouched. The form's memory is then released, so each run
  // needs a fresh BuildParametersForm.
  if (code == ExitF10) Save(form, old);
  CloseWindow(form.Window, ProgramStack);
  ParametersForm.reset();
}

char AskScreenOk() {
  ChoiceSpec& c = ChoiceBox;
  // The shared ChoiceBox is reset to defaults first, so nothing from an earlier question carries
  // over.
  c = ChoiceSpec();
  c.Window = {.Left = 36,
              .Top = 15,
              .Width = 31,
              .Height = 2,
              .FrameBack = Palette[White],
              .Back = Palette[White],
              .Fore = Palette[Black],
              .Shadow = 1,
              .FrameStyle = 2,
              .Title = "Answer Question"};
  c.Question = "Screen ok? (Yes to Save)";
  c.Hint = "Y - Yes, N - No";
  c.Default = 'Y';
  OfferYesNo(c);
  return AskChoice(c, ProgramStack);
}
