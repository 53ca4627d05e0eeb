// The serial kit over host lines: queues per port, filled and emptied by
// KitService in place of the interrupt service.
#include "platform/SerialKit.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/HostSettings.h"
#include "platform/Idle.h"
#include "platform/SerialLine.h"

namespace {

// A byte queue of fixed capacity.
class Queue {
public:
  void Make(size_t capacity) {
    Bytes.assign(capacity, 0);
    Head = Count = 0;
  }
  void Free() {
    Bytes.clear();
    Bytes.shrink_to_fit();
    Head = Count = 0;
  }
  size_t Size() const { return Count; }
  size_t Room() const { return Bytes.size() - Count; }
  size_t Capacity() const { return Bytes.size(); }
  void Push(uint8_t b) {
    Bytes[(Head + Count) % Bytes.size()] = b;
    ++Count;
  }
  uint8_t Pop() {
    uint8_t b = Bytes[Head];
    Head = (Head + 1) % Bytes.size();
    --Count;
    return b;
  }
  // The longest run of queued bytes that lies in one piece.
  const uint8_t* FrontRun(size_t& length) const {
    length = std::min(Count, Bytes.size() - Head);
    return Bytes.data() + Head;
  }
  void Drop(size_t n) {
    Head = (Head + n) % Bytes.size();
    Count -= n;
  }
  // The longest free run after the queued bytes, to be filled in one piece.
  uint8_t* BackRun(size_t& length) {
    const size_t tail = (Head + Count) % Bytes.size();
    length = std::min(Room(), Bytes.size() - tail);
    return Bytes.data() + tail;
  }
  void Grow(size_t n) { Count += n; }

private:
  std::vector<uint8_t> Bytes;
  size_t Head = 0, Count = 0;
};

struct KitPort {
  std::unique_ptr<SerialLine> Line;
  bool Attached = false; // given by a test, not opened from the setting
  bool Gone = false;     // the line failed: reads and writes answer PortNotOpen
  std::string Problem;
  bool Installed = false;
  bool WatchingWrite = false;
  bool Instant = false; // the line's InstantInput()
  Queue In, Out;
};

// A host line's kernel buffer is the wire: a backlog there (a peer that wrote
// far ahead, a socket full of a flood) enters the input queue a part at a
// time, once the program has nearly emptied it, as a UART would hand it over.
// Each part is one read of the line and stays within the program's XOFF
// level, so a flood is held back by the kernel (the peer's writes wait)
// rather than by a stop and start of the peer for every thousand bytes.
constexpr size_t PullBelow = 256;
constexpr size_t PullUpTo = 1000;

std::array<KitPort, 5> Ports; // [1..4]
LineOpener Opener;

bool ValidPort(uint16_t port) {
  return port >= 1 && port <= 4;
}

bool Ps2Machine() {
  auto& raw = HostSettings().Raw;
  auto it = raw.find("VELTRAN_MACHINE");
  if (it == raw.end() || it->second.size() != 3) return false;
  const std::string& v = it->second;
  return (v[0] == 'p' || v[0] == 'P') && (v[1] == 's' || v[1] == 'S') && v[2] == '2';
}

// The interrupt line that belongs to an address, 0 when the kit knows none.
uint16_t IrqForAddress(uint16_t address) {
  switch (address) {
  case 0x3F8:
    return 4;
  case 0x2F8:
  case 0x3220:
  case 0x3228:
  case 0x4220:
  case 0x4228:
  case 0x5220:
  case 0x5228:
    return 3;
  default:
    return 0;
  }
}

void Forget(KitPort& p) {
  p.WatchingWrite = false;
  if (p.Line && p.Line->Descriptor() >= 0) UnwatchDescriptor(p.Line->Descriptor());
}

// The idle wait wakes for input, and for room while output waits. Whether the
// line still holds output is asked only after a write and until it is out.
void Watch(KitPort& p, bool wrote) {
  if (!p.Installed || !p.Line || p.Gone || p.Line->Descriptor() < 0) return;
  bool output = p.Out.Size() > 0;
  if (!output && (wrote || p.WatchingWrite)) output = p.Line->WantsWrite();
  p.WatchingWrite = output;
  WatchDescriptor(p.Line->Descriptor(), short(IdleRead | (output ? IdleWrite : 0)));
}

void LineLost(uint16_t port) {
  KitPort& p = Ports[port];
  if (p.Gone) return;
  Forget(p);
  p.Gone = true;
  p.Problem = "COM" + std::to_string(port) + " (" + p.Line->Name() + "): the line is gone";
}

// Nothing to write and no write watched, and enough input queued: the line
// is not looked at and its watch stays as it is. Most calls in a flood.
bool NothingToServe(const KitPort& p) {
  return !p.Instant && p.In.Size() >= PullBelow && p.Out.Size() == 0 && !p.WatchingWrite;
}

void Serve(uint16_t port) {
  KitPort& p = Ports[port];
  if (!p.Installed || !p.Line || p.Gone || NothingToServe(p)) return;
  bool wrote = false;
  while (p.Out.Size() > 0) {
    size_t length = 0;
    const uint8_t* run = p.Out.FrontRun(length);
    long n = p.Line->Write(run, length);
    if (n < 0) return LineLost(port);
    if (n == 0) break;
    wrote = true;
    p.Out.Drop(static_cast<size_t>(n));
    if (static_cast<size_t>(n) < length) break;
  }
  if (p.Instant || p.In.Size() < PullBelow) {
    const size_t fill = p.Instant ? p.In.Capacity() : std::min(PullUpTo, p.In.Capacity());
    while (p.In.Size() < fill) {
      size_t room = 0;
      uint8_t* free = p.In.BackRun(room);
      long n = p.Line->Read(free, std::min(room, fill - p.In.Size()));
      if (n < 0) return LineLost(port);
      if (n == 0) break;
      p.In.Grow(static_cast<size_t>(n));
    }
  }
  Watch(p, wrote);
}

// Opens the port's line from its host setting when it has none (or lost it).
bool EnsureLine(uint16_t port) {
  KitPort& p = Ports[port];
  if (p.Line && !p.Gone) return true;
  if (p.Attached) return false;
  Forget(p);
  p.Line.reset();
  p.Gone = false;
  std::string error;
  p.Line = Opener ? Opener(port, error) : OpenSerialLine(ComPortSetting(port), error);
  if (!p.Line) {
    p.Problem = "COM" + std::to_string(port) + ": " + error;
    return false;
  }
  p.Instant = p.Line->InstantInput();
  p.Problem.clear();
  return true;
}

char ParityLetter(uint16_t code) {
  switch (code) {
  case ParityCode::Odd:
    return 'O';
  case ParityCode::Even:
    return 'E';
  case ParityCode::Space:
    return 'S';
  case ParityCode::Mark:
    return 'M';
  default:
    return 'N';
  }
}

} // namespace

uint16_t KitInstall(uint16_t port, uint16_t inQueue, uint16_t outQueue, uint16_t irq,
                    uint16_t base) {
  if (!ValidPort(port)) return KitStatus::NoSuchPort;
  KitPort& p = Ports[port];
  if (p.Installed) return KitStatus::AlreadyOpen;
  if (inQueue == 0 || outQueue == 0) return KitStatus::BadQueueSize;
  if (inQueue > 32768 || outQueue > 32768) return KitStatus::NoQueueMemory;
  uint16_t address = base != 0 ? base : BiosPortAddress(port);
  if (address == 0) return KitStatus::NoBiosAddress;
  uint16_t line = irq != 0 ? irq : IrqForAddress(address);
  if (line == 0) return KitStatus::NoIrqForAddress;
  if (line > 7) return KitStatus::BadIrq;
  if (!EnsureLine(port)) return KitStatus::NoUart;
  p.Instant = p.Line->InstantInput();
  p.In.Make(inQueue);
  p.Out.Make(outQueue);
  p.Installed = true;
  Serve(port);
  return KitStatus::Done;
}

uint16_t KitSetParams(uint16_t port, const PortParams& params) {
  if (!ValidPort(port)) return KitStatus::NoSuchPort;
  KitPort& p = Ports[port];
  if (!p.Installed || p.Gone) return KitStatus::PortNotOpen;
  static constexpr uint16_t Speeds[] = {110, 150, 300, 600, 1200, 2400, 4800, 9600, 19200};
  if (std::find(std::begin(Speeds), std::end(Speeds), params.Speed) == std::end(Speeds))
    return KitStatus::BadSpeed;
  if (params.Parity > 4) return KitStatus::BadParity;
  if (params.DataBits < 5 || params.DataBits > 8) return KitStatus::BadDataBits;
  if (params.StopBits < 1 || params.StopBits > 2) return KitStatus::BadStopBits;
  if (params.Options[0] > 2) return KitStatus::BadFlowOption;
  for (int i = 1; i < 5; ++i)
    if (params.Options[i] != 0) return KitStatus::BadOptions;
  LineSettings s;
  s.Speed = params.Speed;
  s.Parity = ParityLetter(params.Parity);
  s.DataBits = static_cast<uint8_t>(params.DataBits);
  s.StopBits = static_cast<uint8_t>(params.StopBits);
  if (!p.Line->Apply(s)) return KitStatus::Refused;
  return KitStatus::Done;
}

uint16_t KitRemove(uint16_t port) {
  if (!ValidPort(port)) return KitStatus::NoSuchPort;
  KitPort& p = Ports[port];
  if (!p.Installed) return KitStatus::PortNotOpen;
  Serve(port); // what the line takes at once still goes out
  p.In.Free();
  p.Out.Free();
  p.Installed = false;
  Forget(p);
  return KitStatus::Done;
}

uint16_t KitWriteBlock(uint16_t port, const uint8_t* buffer, uint16_t first, uint16_t last) {
  if (!ValidPort(port)) return KitStatus::NoSuchPort;
  KitPort& p = Ports[port];
  if (!p.Installed || p.Gone) return KitStatus::PortNotOpen;
  if (last < first) return KitStatus::BadRange;
  Serve(port);
  if (p.Gone) return KitStatus::PortNotOpen;
  size_t count = size_t(last - first) + 1;
  if (p.Out.Room() < count) return KitStatus::OutputFull;
  for (size_t i = 0; i < count; ++i)
    p.Out.Push(buffer[first + i]);
  Serve(port);
  return KitStatus::Done;
}

uint16_t KitReadBlock(uint16_t port, uint8_t* buffer, uint16_t first, uint16_t last,
                      uint16_t& count) {
  count = 0;
  if (!ValidPort(port)) return KitStatus::NoSuchPort;
  KitPort& p = Ports[port];
  if (!p.Installed) return KitStatus::PortNotOpen;
  if (last < first) return KitStatus::BadRange;
  Serve(port);
  size_t want = size_t(last - first) + 1;
  while (count < want && p.In.Size() > 0)
    buffer[first + count++] = p.In.Pop();
  if (count > 0) {
    Serve(port); // room again for what the line holds
    return KitStatus::Done;
  }
  return p.Gone ? KitStatus::PortNotOpen : KitStatus::NothingWaiting;
}

const uint8_t* KitPeekInput(uint16_t port, size_t& length) {
  length = 0;
  if (!ValidPort(port) || !Ports[port].Installed) return nullptr;
  return Ports[port].In.FrontRun(length);
}

void KitDropInput(uint16_t port, size_t n) {
  if (!ValidPort(port) || !Ports[port].Installed) return;
  Queue& in = Ports[port].In;
  in.Drop(std::min(n, in.Size()));
}

uint16_t KitInputCount(uint16_t port) {
  if (!ValidPort(port) || !Ports[port].Installed) return 0;
  Serve(port);
  return static_cast<uint16_t>(Ports[port].In.Size());
}

uint16_t KitOutputCount(uint16_t port) {
  if (!ValidPort(port) || !Ports[port].Installed) return 0;
  Serve(port);
  return static_cast<uint16_t>(Ports[port].Out.Size());
}

uint8_t BiosModemStatus(uint16_t port) {
  if (!ValidPort(port)) return 0;
  KitPort& p = Ports[port];
  if (!p.Line || p.Gone) return 0;
  return p.Line->CarrierDetect() ? ModemStatusCarrier : 0;
}

uint16_t BiosPortAddress(uint16_t port) {
  static constexpr uint16_t Pc[] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
  static constexpr uint16_t Ps2[] = {0x3F8, 0x2F8, 0x3220, 0x3228};
  if (!ValidPort(port)) return 0;
  return Ps2Machine() ? Ps2[port - 1] : Pc[port - 1];
}

uint8_t BiosModelByte() {
  return Ps2Machine() ? 0xF8 : 0xFC; // a PS/2 model 80, else an AT
}

bool BiosSubModel(uint8_t& subModel) {
  subModel = Ps2Machine() ? 0x00 : 0x01;
  return true;
}

void KitService() {
  for (uint16_t port = 1; port <= 4; ++port)
    Serve(port);
}

std::string KitLineProblem(uint16_t port) {
  return ValidPort(port) ? Ports[port].Problem : std::string();
}

void KitAttachLine(uint16_t port, std::unique_ptr<SerialLine> line) {
  if (!ValidPort(port)) return;
  KitPort& p = Ports[port];
  bool wasInstalled = p.Installed;
  Forget(p);
  p.Line = std::move(line);
  p.Instant = p.Line && p.Line->InstantInput();
  p.Attached = true;
  p.Gone = false;
  p.Problem.clear();
  p.Installed = wasInstalled;
  Watch(p, true);
}

void KitUseLineOpener(LineOpener opener) {
  Opener = std::move(opener);
}

SerialLine* KitLine(uint16_t port) {
  return ValidPort(port) ? Ports[port].Line.get() : nullptr;
}

void KitShutdown() {
  for (uint16_t port = 1; port <= 4; ++port) {
    KitPort& p = Ports[port];
    if (p.Installed) KitRemove(port);
    Forget(p);
    p.Line.reset();
    p.Gone = false;
    p.Attached = false;
  }
}

void ResetKit() {
  KitShutdown();
  for (KitPort& p : Ports)
    p.Problem.clear();
  Opener = nullptr;
}
