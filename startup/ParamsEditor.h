#pragma once
// The communication parameters editor (main-menu choice 5).
#include <memory>

#include "toolkit/Form.h"

// The decoder fields must be filled; false at every start, set only by the
// check of Use Decoder, kept from one run of the editor to the next.
extern bool DecoderRequired;

// The editor's form; it exists only while the editor runs.
extern std::unique_ptr<FormSpec> ParametersForm;

// Field numbers of the form, in the cursor's order of travel.
namespace ParamField {
constexpr int ComPort = 1, Baud = 2, Parity = 3, DataBits = 4, StopBits = 5, LocalEcho = 6,
              PrinterPort = 7, PrintAll = 8, DialCommand = 9, PulseTone = 10, DialPrefix = 11,
              ServiceNumber = 12, DialSuffix = 13, ColourLetter = 14, VideoLetter = 15,
              Graphics = 16, UseDecoder = 17, DecoderPath = 18, DecoderLine1 = 19,
              DecoderLine2 = 20, AutoLogon = 21, AccessCode = 22, Password = 23, ScreenWidth = 24,
              LinesPerPage = 25, DecodedWx = 26, TailNumber = 27, ModemInit = 28, ModemHangup = 29;
constexpr int Count = 29;
} // namespace ParamField

// Characters of the decoder command on the form's first line.
constexpr int DecoderLineLen = 59;

// Takes the memory for the form and fills it; false when there is none.
bool BuildParametersForm();
// Runs the filled form, saves, and gives the memory back.
void EditCommParameters();
// "Screen ok?" at the end of the form: 'Y' or 'N' (0 for Esc).
char AskScreenOk();

// The checks of the form's fields, each showing its own message.
namespace ParamCheck {
bool ComPort(FieldSpec& f);
bool Speed(FieldSpec& f);
bool Parity(FieldSpec& f);
bool DataBits(FieldSpec& f);
bool StopBits(FieldSpec& f);
bool PrinterPort(FieldSpec& f);
bool PulseTone(FieldSpec& f);
bool Colour(FieldSpec& f);
bool Video(FieldSpec& f);
bool YesOrNo(FieldSpec& f);
bool Graphics(FieldSpec& f);
bool DecoderSwitch(FieldSpec& f);
bool DecoderText(FieldSpec& f);
bool EndOfForm(FieldSpec& f);
} // namespace ParamCheck
