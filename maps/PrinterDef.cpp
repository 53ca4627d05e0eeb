/*
 * Loads the print program's 60-byte printer record into PrinterDef. It is decoded field by field,
 * using counted strings and 6-byte reals, and stays all zero when the file is missing or short.
 */
#include "maps/PrinterDef.h"

#include <cmath>

#include "maps/MapState.h"
#include "platform/Dos.h"

PrinterDefRecord PrinterDef;

namespace {

std::string Counted(const uint8_t* field, size_t max) {
  const size_t n = field[0] < max ? field[0] : max;
  return std::string(reinterpret_cast<const char*>(field + 1), n);
}

} // namespace

double RealFromBytes(const uint8_t b[6]) {
  if (b[0] == 0) return 0;
  // Mantissa bytes 1..5, most significant last, below the hidden 1.
  double mantissa = 1.0;
  double weight = 1.0 / 128;
  // Example: 10.5 is 1.3125 times 2 to the 3, stored as exponent byte 132 with 0x28 (0.3125 times
  // 128) in the top byte. 8.0 is 132 with zero mantissa bytes.
  mantissa += (b[5] & 0x7F) * weight;
  for (int i = 4; i >= 1; --i) {
    weight /= 256;
    mantissa += b[i] * weight;
  }
  const double value = std::ldexp(mantissa, b[0] - 129);
  return (b[5] & 0x80) ? -value : value;
}

void RealToBytes(double value, uint8_t b[6]) {
  for (int i = 0; i < 6; ++i)
    b[i] = 0;
  if (value == 0 || !std::isfinite(value)) return;
  int exp = 0;
  double m = std::frexp(std::fabs(value), &exp); // 0.5 <= m < 1
  const int biased = exp - 1 + 129;
  // Values beyond the biased exponent byte's range stay all zero, which reads back as 0.
  if (biased <= 0 || biased > 255) return;
  b[0] = static_cast<uint8_t>(biased);
  // Fraction below the hidden 1, 39 bits.
  const uint64_t fraction = static_cast<uint64_t>(std::ldexp(m * 2 - 1, 39) + 0.5);
  b[1] = fraction & 0xFF;
  b[2] = (fraction >> 8) & 0xFF;
  b[3] = (fraction >> 16) & 0xFF;
  b[4] = (fraction >> 24) & 0xFF;
  b[5] = static_cast<uint8_t>(((fraction >> 32) & 0x7F) | (value < 0 ? 0x80 : 0));
}

bool DecodePrinterDef(const uint8_t* d, size_t size, PrinterDefRecord& def) {
  def = PrinterDefRecord{};
  if (size < PrinterDefSize) return false;
  // Layout: port at 0, model at 1..2 low byte first, start and end as a length byte plus 20
  // characters at 3 and 24. R and D characters sit at 45 and 46, the width and height reals at 47
  // and 53, and the form feed flag at 59.
  def.Port = d[0];
  def.Model = static_cast<uint16_t>(d[1] | (d[2] << 8));
  def.Start = Counted(d + 3, 20);
  def.End = Counted(d + 24, 20);
  def.RChar = static_cast<char>(d[45]);
  def.DChar = static_cast<char>(d[46]);
  def.Width = RealFromBytes(d + 47);
  def.Height = RealFromBytes(d + 53);
  def.FormFeed = d[59] != 0;
  return true;
}

void LoadPrinterDef() {
  PrinterDef = PrinterDefRecord{};
  DosFile f;
  if (f.Open("\\KRL\\SYSTEM\\PRINTER.DEF", DosFile::Read) != 0) return;
  uint8_t record[PrinterDefSize];
  const size_t got = f.ReadBlock(record, sizeof record);
  DecodePrinterDef(record, got, PrinterDef);
}
