// The parameters form: its window, its 29 fields and their help lines.
#include <new>

#include "startup/ParamsEditor.h"
#include "toolkit/Windows.h"

// Null except while the editor runs: BuildParametersForm allocates it and EditCommParameters
// releases it.
std::unique_ptr<FormSpec> ParametersForm;

namespace {

// One row per form field, in ParamField order: Rows[i - 1] becomes field i, so Rows[0] must stay
// the Comm Port row. Col and Row place the field, Len is its width in characters, and a null Check
// leaves the field without a validator.
struct FieldRow {
  const char* Label;
  uint16_t Col, Row, Len;
  uint8_t Kind;
  // ShowSettings replaces all 29 values before EditCommParameters opens the form, so within the
  // editor these start values are never seen.
  const char* Start; // the value before the settings are filled in
  FieldCheck Check;
  // Up to three help lines; an unused line is an empty string.
  const char* Help[3];
};

using namespace ParamCheck;
// Text stands for FieldKind::Path, which Baud Rate and Data Length use instead of Digits. The
// table is sized by ParamField::Count, so one row too many will not compile, while a missing row
// would leave a zero-filled field at the end.
constexpr uint8_t Upper = FieldKind::Upper, Digits = FieldKind::Digits, Text = FieldKind::Path;

// clang-format off
const FieldRow Rows[ParamField::Count] = {
    {"Comm Port ", 21, 2, 1, Digits, "1", ComPort,
     {"Enter the Communications Port that",
      "is connected to your modem.  Possible",
      "choices are COM1, COM2, COM3, or COM4."}},
    {"Baud Rate ", 21, 3, 4, Text, "1200", Speed,
     {"Enter maximum Baud Rate that your modem can use to",
      "transmit information over your phone line. Possible",
      "choices are 300/1200/2400/4800/9600."}},
    {"Parity ", 21, 4, 1, Upper, "", Parity,
     {"Enter the Parity for the Service Selected.",
      "This could only be E for Even, O for Odd, or",
      "N for None. (DTC DUAT uses \"N\")"}},
    {"Data Length ", 21, 5, 1, Text, "", DataBits,
     {"Enter the Data Length.  This should be either",
      "a 7 or an 8 depending on the Service Dialed.",
      "(DTC DUAT uses \"8\")"}},
    {"Stop Bits ", 21, 6, 1, Digits, "", StopBits,
     {"Enter the number of Stop Bits for the",
      "Selected Service.  This could only be",
      "1 or 2. (DTC DUAT uses \"1\")"}},
    {"Local Echo ", 21, 7, 1, Upper, "N", YesOrNo,
     {"Enter the Y to Display all communications",
      "with you modem.  This may mess-up your",
      "screen, so we suggest an N."}},
    {"Printer Port ", 21, 8, 1, Digits, "1", PrinterPort,
     {"Enter the Printer Port in which your parallel",
      "Printer is attached, if you have one.",
      "Possible choices are LPT1 or LPT2."}},
    {"Print All OutPut ", 21, 9, 1, Upper, "N", YesOrNo,
     {"If you answer (Y)es, all text recieved will be",
      "printed on the attached Printer. You may turn it",
      "off or on while Online by using the F7 Key."}},
    {"Dial Command ", 54, 2, 15, Text, "", nullptr,
     {"For most Hayes Compatible modems, ATD is",
      "the Dialing command.  Do not enter the",
      "Pulse or Tone (P or T) here."}},
    {"Pulse or Tone ", 54, 3, 1, Upper, "", PulseTone,
     {"Enter a T if you have a Touch Tone phone",
      "line or a P if your phone line uses Pulse",
      "dialing.  Most newer phone lines have Tone."}},
    {"Dialing Prefix ", 54, 4, 15, Text, "", nullptr,
     {"Some Business Phone Systems need a Prefix",
      "to obtain an outside line.  If you have",
      "one, enter the prefix here. (ex. 9,)"}},
    {"DUAT Number ", 54, 5, 15, Text, "", nullptr,
     {"Enter the Phone Number that will access the",
      "Selected DUAT Service. Please do not include",
      "a dialing prefix for MultiLine phone systems."}},
    {"Dialing Suffix ", 54, 7, 15, Text, "", nullptr,
     {"Some Business Phone Systems need a Suffix",
      "for accounting purposes.  If you need one",
      "to dial, enter it here. (ex. ,51)"}},
    {"Color or B&W ", 54, 8, 1, Upper, "C", Colour,
     {"Answer C for color Text or B if your computer can display",
      "only black and white or if you have difficulty read color",
      "text.  Changes take effect next time you load Veltrano."}},
    {"Direct Video or BIOS ", 54, 9, 1, Upper, "D", Video,
     {"Answer D for Direct Video or B for Bios.  Some older video adapter",
      "cards appear \"snowy\".  If your screen gets \"snowy\" use B, otherwise",
      "use D.  Changes will take effect next time you load Veltrano."}},
    {"EGA or VGA Graphics ", 54, 10, 1, Upper, "N", Graphics,
     {"Answer Yes only if you have an EGA or VGA graphic adapter",
      "in your computer.  This will enable you to display high",
      "resolution graphic images from DTC's value added services."}},
    {"Use Decoder ", 19, 11, 1, Text, "", DecoderSwitch,
     {"Enter Y if you would like to use a WX Decoder.",
      "Setting this to Y will allow you to use a 3rd party",
      "weather decoder. (eg. Aviontek Turbo WX Decoder)."}},
    {"Decoder Drive and Path ", 47, 11, 15, Text, "", DecoderText,
     {"Enter the Drive and Path where your Decoder",
      "is found.  (eg. A: or C:\\DECODE)",
      "For more info please read the Advanced Help."}},
    {"Command ", 11, 12, 59, Text, "", DecoderText,
     {"Enter the Command Line to execute the WX Decoder.  For more",
      "info please see Advanced Help. (eg.  For the Aviontex WX",
      "Decoder enter: DECODE.EXE A:VELTRANO.LOG A:VELTRANO.DEC)"}},
    {"", 11, 13, 59, Text, "", nullptr,
     {"This is a continuation of the Decoder Command Line.",
      "Please leave this blank if the decoder command can be",
      "entered on the line above."}},
    {"Auto Logon ", 17, 14, 1, Text, "", YesOrNo,
     {"Enter Y if you would like to use the Auto Logon",
      "Feature.  This will allow you to automatically",
      "sign-on without touching a single key."}},
    {"Access Code ", 33, 14, 12, Text, "", nullptr,
     {"Once you have successfully obtained an Access",
      "Code, enter that here for the Auto Logon feature",
      "to operate. (WARNING: Do not give this to anyone.)"}},
    {"Password ", 58, 14, 12, Text, "", nullptr,
     {"Once you have successfully obtained a Password,",
      "enter that here.  (WARNING: DO NOT GIVE YOUR",
      "PASSWORD TO ANYONE!)"}},
    {"Screen Width ", 17, 15, 3, Digits, "", nullptr,
     {"Enter the Desired Screen width.  Veltrano allows for",
      "80 columns.",
      ""}},
    {"Lines per Page ", 40, 15, 3, Digits, "", nullptr,
     {"Enter the Desired Lines per Page.  If you enter \"0\", the",
      "info will scroll off the screen.  If you enter \"22\", DUAT",
      "will ask you to continue when the page is full."}},
    {"Decoded WX ", 17, 16, 1, Text, "", YesOrNo,
     {"Enter Y if you would like the free Decoded Weather",
      "option to appear on the DTC Main Menu.  This will",
      "only be available when DTC supplies free Decoded WX."}},
    {"Tail Number ", 33, 16, 7, Text, "", nullptr,
     {"If you want the Free Decoded Weather option to",
      "appear on the menu, you must supply a Tail Number.",
      ""}},
    {"Init String ", 17, 18, 50, Text, "", nullptr,
     {"Enter the Initialization String for your Modem.",
      "Please see Option #3 (Advanced Functions) on the",
      "Help Menu. (Press F1 for Help Menu)"}},
    {"Hangup String ", 17, 19, 50, Text, "", EndOfForm,
     {"Enter the Hangup String that will",
      "Hang-Up the Modem.  For a typical Hayes",
      "compatible modem enter ~+++~~~ATH0!~"}},
};
// clang-format on

void FillWindow(WindowSpec& w) {
  // Size and place are fixed: 70 by 19 from column 5, row 2. The extra line lists the three keys
  // the editor's loop acts on: F10 saves, Esc leaves without saving, and F1 opens the help menu.
  w = {.Left = 5,
       .Top = 2,
       .Width = 70,
       .Height = 19,
       .FrameBack = Palette[Magenta],
       .Back = Palette[Blue],
       .Fore = Palette[Yellow],
       .Shadow = 1,
       .FrameStyle = 3,
       .Title = "Communication Parameters/Setup Information",
       .ExtraLines = 2,
       .Lines = {"F10 = SAVE & EXIT  <Esc> = EXIT w/o Saving  F1 = HELP"}};
}

// Colours, brackets and zero decimals are the same for every field. Only justification, fill and
// masking depend on the field number, which is why the number is passed beside the row.
void FillField(FieldSpec& f, const FieldRow& r, int number) {
  f.Brackets = Bracketed;
  f.Label = r.Label;
  f.LabelFore = Palette[Yellow];
  f.LabelBack = Palette[Blue];
  f.EditBack = Palette[Blue];
  f.EditFore = Palette[White];
  f.Col = r.Col;
  f.Row = r.Row;
  f.Len = r.Len;
  f.Kind = r.Kind;
  f.Decimals = 0;
  // Comm Port and Baud Rate (fields 1 and 2) are right-justified; all later fields are
  // left-justified.
  f.Justify = number <= ParamField::Baud ? JustifyRight : JustifyLeft;
  // Only Comm Port pads with '0'; every other field pads with spaces.
  f.FillChar = number == ParamField::ComPort ? '0' : ' ';
  const bool secret = number == ParamField::AccessCode || number == ParamField::Password;
  // Access Code and Password echo '*'; zero leaves the typed text visible.
  f.MaskChar = secret ? '*' : 0;
  f.Value = r.Start;
  for (int i = 0; i < 3; ++i)
    f.Help[i] = r.Help[i];
  f.Validate = r.Check;
}

} // namespace

// Allocated with nothrow new, so a lack of memory returns false instead of throwing; reset also
// frees any form left from before.
bool BuildParametersForm() {
  ParametersForm.reset(new (std::nothrow) FormSpec);
  if (!ParametersForm) return false;
  FormSpec& form = *ParametersForm;
  FillWindow(form.Window);
  form.FieldCount = ParamField::Count;
  // Fields are numbered from 1 to Count, matching ParamField, so this loop leaves Fields[0]
  // unfilled.
  for (int i = 1; i <= ParamField::Count; ++i)
    FillField(form.Fields[i], Rows[i - 1], i);
  return true;
}
