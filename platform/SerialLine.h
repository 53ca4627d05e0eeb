#pragma once
// The host line behind one of the PC's COM ports: a serial device, a TCP
// endpoint, a program on a socket pair, or a fake one in tests. The serial
// kit (SerialKit.h) keeps its queues on top of one of these.
//
// Which line each port is comes from the host setting VELTRAN_COM1..4:
//   /dev/ttyS0 (any device path)  termios raw, the kit's speed, parity (N, O,
//                                 E, M, S), data and stop bits; no flow control
//                                 of the driver's own (the program does
//                                 XON/XOFF); opened exclusively with a lock
//                                 file in /var/lock or /run/lock; carrier from
//                                 the modem lines; DTR kept up until exit.
//   tcp:HOST:PORT                 a network modem or serial server; when the
//                                 far side speaks telnet and agrees to the
//                                 COM-PORT option, line settings go to it and
//                                 carrier comes from its modem-state reports;
//                                 otherwise carrier is on while connected.
//   exec:PROGRAM ARGS...          a program started without a shell, its
//                                 standard input and output one end of a
//                                 socket pair; see ExecCarrierFd.
//   sim                           exec: of veltran-sim beside the program.
// Defaults: COM1..COM4 are /dev/ttyS0../dev/ttyS3.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// What the kit asks of the line: speed in bits per second, parity letter
// (N, O, E, M or S), data bits 5..8, stop bits 1..2.
struct LineSettings {
  uint32_t Speed = 2400;
  char Parity = 'N';
  uint8_t DataBits = 8;
  uint8_t StopBits = 1;
  bool operator==(const LineSettings&) const = default;
};

class SerialLine {
public:
  virtual ~SerialLine() = default;
  // Up to max received bytes into out; 0 when none is waiting; -1 when the
  // line is gone (device unplugged, peer closed). Never blocks.
  virtual long Read(uint8_t* out, size_t max) = 0;
  // Bytes the line took now (maybe fewer than size, maybe 0); -1 when the
  // line is gone. Never blocks.
  virtual long Write(const uint8_t* data, size_t size) = 0;
  // Data carrier detect.
  virtual bool CarrierDetect() = 0;
  // Takes the line settings; false when the line refuses them.
  virtual bool Apply(const LineSettings& settings) = 0;
  // Descriptor to poll for input, and for room while output waits; -1 for
  // a line with nothing to poll (the fake one).
  virtual int Descriptor() const = 0;
  // True when output given to Write may still be on its way (a tty's
  // kernel buffer): only a hint for how often to look again.
  virtual bool WantsWrite() const { return false; }
  // True when bytes the far side sent count as in the kit's queue at once
  // (the fake line of tests). Other lines hold what arrived in the kernel,
  // and the kit takes it from there a part at a time.
  virtual bool InstantInput() const { return false; }
  // What the user named it, for messages.
  virtual std::string Name() const = 0;
};

// A program run by an exec: line (and the simulator) finds this descriptor
// open for writing, and the environment variable VELTRAN_CARRIER_FD naming
// it: each byte '1' written there raises carrier detect, '0' drops it. A
// program that never writes there leaves carrier on while it runs.
constexpr int ExecCarrierFd = 3;

// The host setting for a port (1..4): its value, or the default device.
std::string ComPortSetting(int port);
// Checks the form of a VELTRAN_COMn value; false with the reason in why.
bool ValidComPortSetting(std::string_view value, std::string& why);

// Opens the line a setting names. On failure, nullptr and a message for the
// user that says why (missing, permission, in use, refused...).
std::unique_ptr<SerialLine> OpenSerialLine(const std::string& setting, std::string& error);

// Puts every tty the program has opened back as it found it. Safe from a
// signal handler (only tcsetattr on saved settings).
void RestoreSerialDevices();
