/*
 * Telnet handling for a TCP line, as a state machine that runs byte by byte. Receive keeps its
 * parse state in St between calls, so a command split across two blocks is still read whole; it
 * sorts the bytes into data and commands and queues any answers in reply. Option keeps track of
 * which options each side has agreed to. The first DO COM-PORT sends PortCommands, which carry the
 * settings that Settings stored earlier. Subnegotiation updates the carrier from the server's
 * modem-state reports, and Encode prepares outgoing data using the same binary flags.
 */
#include "platform/Telnet.h"

namespace {

using namespace TelnetCode;

// Subnegotiation bytes beyond this count are dropped, but parsing still runs on to IAC SE, so a
// long block cannot grow Sb without limit.
constexpr size_t MaxSubnegotiation = 256;
constexpr char Cr = 13, Nul = 0;

std::string Verb(uint8_t verb, uint8_t option) {
  return {char(Iac), char(verb), char(option)};
}

// A COM-PORT command with its value bytes, IAC doubled inside.
std::string PortCommand(uint8_t command, std::string_view value) {
  // Each value byte equal to IAC is doubled so the far side does not read it as a command; a baud
  // value of 255 goes out as 00 00 00 FF FF.
  std::string s = {char(Iac), char(Sb), char(ComPort), char(command)};
  for (char c : value) {
    s += c;
    if (uint8_t(c) == Iac) s += c;
  }
  s += char(Iac);
  s += char(Se);
  return s;
}

std::string SettingsCommands(const LineSettings& s) {
  const uint32_t speed = s.Speed;
  // The speed is sent big-endian in four bytes: 9600 is 0x2580, so the bytes are 00 00 25 80.
  std::string baud = {char(speed >> 24), char(speed >> 16), char(speed >> 8), char(speed)};
  // Any parity letter other than O, E, M or S, such as 'N', keeps the value 1.
  uint8_t parity = 1;
  switch (s.Parity) {
  case 'O':
    parity = 2;
    break;
  case 'E':
    parity = 3;
    break;
  case 'M':
    parity = 4;
    break;
  case 'S':
    parity = 5;
    break;
  default:
    break;
  }
  // The four commands go out in one string in this order; any StopBits value other than 2 is sent
  // as 1.
  return PortCommand(SetBaudRate, baud) +
         PortCommand(SetDataSize, std::string(1, char(s.DataBits))) +
         PortCommand(SetParity, std::string(1, char(parity))) +
         PortCommand(SetStopSize, std::string(1, char(s.StopBits == 2 ? 2 : 1)));
}

} // namespace

void TelnetClient::Receive(std::string_view bytes, std::string& data, std::string& reply) {
  for (char c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    switch (St) {
    case InData:
      if (b == Iac) {
        if (!Telnet) {
          // The far side speaks telnet: offer what a serial client wants.
          Telnet = true;
          WillComPort = WillBinary = DoBinary = true;
          reply += Verb(Will, ComPort) + Verb(Will, Binary) + Verb(Do, Binary);
        }
        St = AfterIac;
        break;
      }
      // Outside binary mode a carriage return travels as CR NUL.
      if (!(Telnet && !DoBinary && LastWasCr && b == 0)) data += c;
      LastWasCr = b == Cr;
      break;
    case AfterIac:
      St = InData;
      // IAC IAC stands for one literal 255 data byte; any other command not listed below, such as
      // NOP, is skipped and parsing returns to data.
      if (b == Iac) {
        data += c;
        LastWasCr = false;
      } else if (b == Will || b == Wont || b == Do || b == Dont) {
        St = b == Will ? AfterWill : b == Wont ? AfterWont : b == Do ? AfterDo : AfterDont;
      } else if (b == TelnetCode::Sb) {
        Sb.clear();
        St = InSub;
      }
      break;
    case AfterWill:
    case AfterWont:
    case AfterDo:
    case AfterDont:
      // The verb and its option byte are handled together, and the next byte counts as data again.
      Option(St, b, reply);
      St = InData;
      break;
    case InSub:
      if (b == Iac)
        St = InSubIac;
      else if (Sb.size() < MaxSubnegotiation)
        Sb += c;
      break;
    case InSubIac:
      if (b == Se) {
        Subnegotiation(reply);
        St = InData;
      } else if (b == Iac) {
        if (Sb.size() < MaxSubnegotiation) Sb += c;
        St = InSub;
      } else {
        St = InData; // a broken subnegotiation ends here
      }
      break;
    }
  }
}

void TelnetClient::Option(State verb, uint8_t option, std::string& reply) {
  switch (verb) {
  case AfterWill:
    // Only BINARY and SGA are accepted from the far side, and DO is answered only the first time,
    // so repeated WILLs cannot make the two sides answer each other forever; any other option gets
    // DONT.
    if (option == Binary || option == Sga) {
      bool& on = option == Binary ? DoBinary : DoSga;
      if (!on) reply += Verb(Do, option);
      on = true;
    } else {
      reply += Verb(Dont, option);
    }
    break;
  case AfterWont:
    // WONT only clears the flag and sends no reply.
    if (option == Binary) DoBinary = false;
    if (option == Sga) DoSga = false;
    break;
  case AfterDo:
    if (option == ComPort) {
      if (!WillComPort) reply += Verb(Will, ComPort);
      WillComPort = true;
      // Only the first DO COM-PORT sends the port commands; a later DONT resets PortAgreed, so the
      // next DO sends them again.
      if (!PortAgreed) {
        PortAgreed = true;
        reply += PortCommands();
      }
    } else if (option == Binary) {
      if (!WillBinary) reply += Verb(Will, Binary);
      WillBinary = true;
    } else if (option == Sga) {
      // SGA is confirmed on every DO, and any option not handled here is refused with WONT.
      reply += Verb(Will, Sga);
    } else {
      reply += Verb(Wont, option);
    }
    break;
  case AfterDont:
    if (option == ComPort) {
      PortAgreed = false;
      WillComPort = false;
    }
    if (option == Binary) WillBinary = false;
    break;
  default:
    break;
  }
}

void TelnetClient::Subnegotiation(std::string&) {
  // The subnegotiation must hold at least the option, the command and one value byte; the server's
  // NOTIFY-MODEM-STATE is 7 + 100 = 107, and bit 0x80 of its value gives the carrier.
  if (Sb.size() >= 3 && uint8_t(Sb[0]) == ComPort &&
      uint8_t(Sb[1]) == NotifyModemState + ServerOffset) {
    CarrierSeen = true;
    CarrierOn = (uint8_t(Sb[2]) & ModemStateCarrier) != 0;
  }
}

std::string TelnetClient::PortCommands() const {
  std::string s;
  // Settings are included only if Settings was called before the option was agreed.
  if (HaveSettings) s += SettingsCommands(Wanted);
  s += PortCommand(SetControl, "\x01"); // no flow control of the port's own
  s += PortCommand(SetControl, "\x08"); // DTR on
  s += PortCommand(SetControl, "\x0B"); // RTS on
  s += PortCommand(SetModemStateMask, std::string(1, char(ModemStateCarrier)));
  return s;
}

std::string TelnetClient::Settings(const LineSettings& settings) {
  Wanted = settings;
  HaveSettings = true;
  return PortAgreed ? SettingsCommands(settings) : std::string();
}

std::string TelnetClient::Encode(std::string_view data) const {
  // Until the far side has spoken telnet, data passes through unchanged.
  if (!Telnet) return std::string(data);
  std::string out;
  out.reserve(data.size() + 8);
  for (char c : data) {
    out += c;
    if (uint8_t(c) == Iac) out += c;
    // Unless we have agreed to send binary, each CR gets a NUL after it: "\r\xff" goes out as
    // "\r\0\xff\xff".
    if (c == Cr && !WillBinary) out += Nul;
  }
  return out;
}
