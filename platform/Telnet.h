#pragma once
// The telnet side of a TCP line: option negotiation and the COM-PORT option
// (RFC 2217) as its client. Fed the bytes the far side sends, a byte at a
// time or in blocks; gives back the data bytes and what must be answered.
// Until the far side says anything in telnet, the line is a plain byte
// stream and nothing is added to or taken from it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/SerialLine.h"

class TelnetClient {
public:
  // Takes received bytes: data bytes are appended to data, answers to the
  // far side to reply.
  void Receive(std::string_view bytes, std::string& data, std::string& reply);
  // Data to send, in the form the line needs (IAC doubled once telnet is on).
  std::string Encode(std::string_view data) const;
  // Line settings for the far side's port: the commands to send now (empty
  // while the COM-PORT option is not agreed; they go out when it is).
  std::string Settings(const LineSettings& settings);

  bool TelnetOn() const { return Telnet; }
  bool ComPortOn() const { return PortAgreed; }
  // Carrier as the far side reported it; true until the first report.
  bool Carrier() const { return CarrierSeen ? CarrierOn : true; }

private:
  enum State { InData, AfterIac, AfterWill, AfterWont, AfterDo, AfterDont, InSub, InSubIac };
  void Option(State verb, uint8_t option, std::string& reply);
  void Subnegotiation(std::string& reply);
  std::string PortCommands() const;

  State St = InData;
  bool Telnet = false;
  bool PortAgreed = false;  // the far side agreed to COM-PORT
  bool WillComPort = false; // we offered it
  bool DoBinary = false, WillBinary = false, DoSga = false;
  bool LastWasCr = false;
  bool CarrierSeen = false, CarrierOn = true;
  bool HaveSettings = false;
  LineSettings Wanted;
  std::string Sb;
};

// Telnet bytes and the COM-PORT option's numbers.
namespace TelnetCode {
constexpr uint8_t Se = 240, Sb = 250, Will = 251, Wont = 252, Do = 253, Dont = 254, Iac = 255;
constexpr uint8_t Binary = 0, Echo = 1, Sga = 3, ComPort = 44;
// COM-PORT commands from the client (the server answers with 100 added).
constexpr uint8_t SetBaudRate = 1, SetDataSize = 2, SetParity = 3, SetStopSize = 4, SetControl = 5,
                  NotifyModemState = 7, SetModemStateMask = 11;
constexpr uint8_t ServerOffset = 100;
constexpr uint8_t ModemStateCarrier = 0x80;
} // namespace TelnetCode
