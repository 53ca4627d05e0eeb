#pragma once
// The PC's serial communications kit: per COM port (1..4) an input and an
// output queue that a background service keeps filled from and emptied to
// the port's host line (SerialLine.h), reached through a handful of
// operations that answer with a status. Also the BIOS services the programs
// ask about the serial ports and the machine.
//
// The host line of a port is opened by the first install and stays open to
// the program's exit: remove and install only free and make the queues and
// change the line's settings, so a tty keeps DTR up, a TCP connection and a
// program on a socket pair stay, and a call goes on across a re-open.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class SerialLine;

// Statuses of the kit's operations.
namespace KitStatus {
constexpr uint16_t Done = 0;
constexpr uint16_t NoSuchPort = 2;      // port not 1..4
constexpr uint16_t PortNotOpen = 3;     // not installed (or its line is gone)
constexpr uint16_t OutputFull = 7;      // write block: no room, nothing queued
constexpr uint16_t AlreadyOpen = 9;     // install on an installed port
constexpr uint16_t NothingWaiting = 10; // read block: the input queue is empty
constexpr uint16_t BadRange = 20;       // block whose last index lies before its first
// Install failures.
constexpr uint16_t NoUart = 21;          // nothing answers: the host line cannot be opened
constexpr uint16_t NoBiosAddress = 22;   // base 0 and no address in the BIOS table
constexpr uint16_t NoIrqForAddress = 23; // line 0 and the address has no known line
constexpr uint16_t BadIrq = 24;          // interrupt line above 7
constexpr uint16_t BadQueueSize = 25;    // a queue of no bytes
constexpr uint16_t NoQueueMemory = 37;   // queues larger than the kit can hold
// Set parameters failures.
constexpr uint16_t BadSpeed = 31;      // not 110, 150, 300, 600, 1200, 2400, 4800, 9600, 19200
constexpr uint16_t BadParity = 32;     // parity code not 0..4
constexpr uint16_t BadDataBits = 33;   // not 5..8
constexpr uint16_t BadStopBits = 34;   // not 1..2
constexpr uint16_t BadFlowOption = 35; // flow control option not 0..2
constexpr uint16_t BadOptions = 36;    // other option bytes not zero
constexpr uint16_t Refused = 100;      // the line would not take the settings
} // namespace KitStatus

// Parity codes of PortParams.
namespace ParityCode {
constexpr uint16_t None = 0, Odd = 1, Even = 2, Space = 3, Mark = 4;
}

// The line parameters handed to set parameters. Options[0] is the kit's own
// flow control (0 none, 1 XON/XOFF, 2 RTS/CTS), the rest reserved; the
// programs leave all of them zero.
#pragma pack(push, 1)
struct PortParams {
  uint16_t Speed = 0;
  uint16_t Parity = 0;
  uint16_t DataBits = 8;
  uint16_t StopBits = 1;
  uint8_t Options[5] = {};
};
#pragma pack(pop)
static_assert(sizeof(PortParams) == 13);

// The queue size the programs ask for.
constexpr uint16_t KitQueueBytes = 4096;

// Install the kit on a port: queues of the given sizes, interrupt line (0:
// the one that belongs to the address) and I/O base address (0: from the
// BIOS table). Opens the port's host line the first time.
uint16_t KitInstall(uint16_t port, uint16_t inQueue, uint16_t outQueue, uint16_t irq,
                    uint16_t base);
uint16_t KitSetParams(uint16_t port, const PortParams& params);
// Frees the port's queues (output not yet sent is dropped); the host line
// stays open.
uint16_t KitRemove(uint16_t port);
// Queues buffer[first..last] (inclusive) for output, all of it or nothing.
uint16_t KitWriteBlock(uint16_t port, const uint8_t* buffer, uint16_t first, uint16_t last);
// Reads up to last - first + 1 waiting bytes into buffer[first..]; count is
// how many. NothingWaiting when the queue is empty.
uint16_t KitReadBlock(uint16_t port, uint8_t* buffer, uint16_t first, uint16_t last,
                      uint16_t& count);
// Received bytes waiting in the input queue (0 for a port not installed).
uint16_t KitInputCount(uint16_t port);
// Bytes waiting in the output queue.
uint16_t KitOutputCount(uint16_t port);

// One byte each way: a block of one.
inline uint16_t KitWriteByte(uint16_t port, uint8_t ch) {
  return KitWriteBlock(port, &ch, 0, 0);
}
// ch is 0 unless a byte was read.
inline uint16_t KitReadByte(uint16_t port, uint8_t& ch) {
  uint16_t count = 0;
  ch = 0;
  return KitReadBlock(port, &ch, 0, 0, count);
}
// The received bytes at the front of the input queue that lie in one piece,
// left in the queue; KitDropInput then takes the first n of them. The
// terminal takes plain text this way, a run at a time.
const uint8_t* KitPeekInput(uint16_t port, size_t& length);
void KitDropInput(uint16_t port, size_t n);

// BIOS interrupt 14h function 3: the modem status byte of a port (bit 7 is
// carrier detect); 0 for a port with no line.
uint8_t BiosModemStatus(uint16_t port);
constexpr uint8_t ModemStatusCarrier = 0x80;
// The BIOS table of serial port addresses (word at 0040:0000 + 2 x (port-1)).
uint16_t BiosPortAddress(uint16_t port);
// The model byte at F000:FFFE, and interrupt 15h function C0h: false (carry
// set) when the BIOS has no configuration table, else its sub-model byte.
// The host setting VELTRAN_MACHINE says which machine this is (pc or ps2).
uint8_t BiosModelByte();
bool BiosSubModel(uint8_t& subModel);

// The kit's background service: moves bytes between the queues and the host
// lines. Every operation runs it for its port; the idle wait runs it for all
// and watches each line for input, and for room while output waits.
void KitService();

// Why the port's host line could not be opened or was lost ("" when fine),
// for a message after the program ends.
std::string KitLineProblem(uint16_t port);
// Gives a port a line of the caller's instead of the host setting's (tests);
// the kit owns it from now on.
void KitAttachLine(uint16_t port, std::unique_ptr<SerialLine> line);
// Replaces how the kit opens a port's line when it has none (tests); an
// empty function goes back to the host settings.
using LineOpener = std::function<std::unique_ptr<SerialLine>(uint16_t port, std::string& error)>;
void KitUseLineOpener(LineOpener opener);
// The line a port uses now, or nullptr.
SerialLine* KitLine(uint16_t port);
// Closes every host line (program exit): tty settings restored, programs
// ended, connections closed.
void KitShutdown();
// Power-on state: no port installed, no line (lines closed), lines opened
// from the host settings (tests).
void ResetKit();
