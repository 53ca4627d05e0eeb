// Whatever a modem or a line sends: the receive routine keeps the RX ticker
// at its width, the connect-reply matcher answers one of the speeds it
// knows, and the flow control sends only XON and XOFF.
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "online/Modem.h"
#include "online/SerialPort.h"
#include "platform/FakeLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  FreshPcWithDrive();
  ResetKit();
  InitSerialLayer();
  EchoReceived = false;
  FakeLine& line = AttachFakeLine(1);
  if (OpenPort(1, 2400, 'N', 8, 1) != 0) FuzzFail("fake line refused");
  line.Feed(in);
  uint8_t ch = 0;
  size_t received = 0;
  while (ReceiveChar(1, ch) == 0) {
    ++received;
    if (RxTicker.Text.size() > RxTicker.Width) FuzzFail("RX ticker wider than its width");
    const int32_t speed = ConnectReply(RxTicker.Text, 2400);
    if (speed != -1 && speed != 1200 && speed != 2400 && speed != 4800 && speed != 9600)
      FuzzFail("connect reply with a speed the port cannot take");
  }
  if (received != size) FuzzFail("bytes lost between the line and the receive routine");
  for (char c : line.Sent)
    if (c != 0x11 && c != 0x13) FuzzFail("the receive routine sent something besides XON/XOFF");
  ResetKit();
  return 0;
}
