#pragma once
// The printer settings of the outside print program, \KRL\SYSTEM\PRINTER.DEF:
// one 60-byte record, read at start and never written.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t PrinterDefSize = 60;

struct PrinterDefRecord {
  uint8_t Port = 0;
  uint16_t Model = 0;     // 0: no printer set up
  std::string Start, End; // up to 20 each
  char RChar = 0, DChar = 0;
  double Width = 0, Height = 0;
  bool FormFeed = false;
};
extern PrinterDefRecord PrinterDef;

// The 6-byte real: exponent byte biased by 129, 39-bit mantissa with a hidden
// leading 1, sign in the top bit of the last byte; exponent 0 is zero.
double RealFromBytes(const uint8_t bytes[6]);
void RealToBytes(double value, uint8_t bytes[6]);

// Decodes a record; a short one gives false and a model code of 0.
bool DecodePrinterDef(const uint8_t* data, size_t size, PrinterDefRecord& def);
// Reads PRINTER.DEF; when it is missing or short the model code is 0.
void LoadPrinterDef();
