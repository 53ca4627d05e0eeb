// Any PRINTER.DEF gives a record within its fields and a parameter string of
// the documented shape.
#include "fuzz/FuzzTarget.h"
#include "maps/MapPrint.h"
#include "maps/MapState.h"
#include "maps/PrinterDef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshPcWithDrive();
  // The KRL/SYSTEM folder is created first so that PutDriveFile can put PRINTER.DEF inside it.
  std::filesystem::create_directories(FuzzDrive() / "KRL" / "SYSTEM");
  PutDriveFile("KRL/SYSTEM/PRINTER.DEF",
               std::string_view(reinterpret_cast<const char*>(data), size));
  // The checks below read PrinterDef as InitMapState leaves it after reading the file written
  // above.
  InitMapState();
  // A file shorter than one whole record must leave Model at zero.
  if (size < PrinterDefSize && PrinterDef.Model != 0) FuzzFail("a short record set a model");
  if (PrinterDef.Start.size() > 20 || PrinterDef.End.size() > 20) FuzzFail("string past its field");
  const std::string params = PrintParameters();
  if (params.size() > 400) FuzzFail("parameter string too long");
  // Against a string shorter than two characters, compare sees only what exists, so an empty
  // string also fails here.
  if (params.compare(0, 2, "L:") != 0) FuzzFail("parameter string does not start with L:");
  return 0;
}
