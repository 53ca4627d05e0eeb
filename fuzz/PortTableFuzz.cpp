// Port-override files of any bytes: every line writes inside the tables of
// COM1..COM4 or nowhere, and a later file wins over an earlier one.
#include <string_view>

#include "FuzzTarget.h"
#include "online/SerialPort.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  FreshPcWithDrive();
  PortBase[0] = PortIrq[0] = 0xBEEF; // the slot no port uses
  PutDriveFile("VELTRANO.MOD", in);
  LoadPortTable("VELTRANO.MOD");
  if (PortBase[0] != 0xBEEF || PortIrq[0] != 0xBEEF) FuzzFail("a line wrote outside COM1..COM4");
  for (int port = 1; port <= 4; ++port)
    if (PortIrq[port] > 9) FuzzFail("interrupt line of more than one digit");
  // A second file naming COM2 wins over the first.
  PutDriveFile("VELTRANO.MOD", "2 02F8 3\r\n");
  LoadPortTable("VELTRANO.MOD");
  if (PortBase[2] != 0x2F8 || PortIrq[2] != 3) FuzzFail("a later line did not win");
  return 0;
}
