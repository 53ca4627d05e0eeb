/*
 * Keeps the serial layer's shared state (the two tickers, the COM port tables, and the
 * flow-control, echo and map flags), which InitSerialLayer resets and fills before any port is
 * opened. OpenPort installs the kit with the table's base and interrupt for the port. Sends write
 * each byte, show it on the TX ticker and pause, and the pause's Esc sets AbortFlag. Reads go
 * through ReceiveChar, which sends XOFF or XON by the input queue's count and may hand the port to
 * a map session. ReceivePlainRun takes a stretch of plain text in one go with the same tickers and
 * echo.
 */
#include "online/SerialPort.h"

#include <algorithm>
#include <cstring>

#include "platform/Console.h"
#include "platform/Dos.h"
#include "platform/TextScreen.h"
#include "toolkit/TextUtil.h"
#include "toolkit/Windows.h"

TrafficTicker RxTicker, TxTicker;
uint16_t PortBase[5] = {};
uint16_t PortIrq[5] = {};
bool AbortFlag = false;
bool EchoReceived = true;
uint16_t TermCursorX = 1, TermCursorY = 1;
bool XoffSent = false;
bool MapMode = false;
bool MapReady = false;
uint16_t LastStatus = 0;
MapSessionCall RunMapSessionCall = nullptr;

namespace {

constexpr char LineFeed = 10, CarriageReturn = 13;
// SendChar's and SendString's pause after each character.
constexpr int32_t CharPause = 5;
// How often a line feed is tried while the output queue is full.
constexpr int LineFeedAttempts = 10;

// The parity code of the last open: a letter the kit has no code for keeps it.
uint16_t LastParityCode = ParityCode::None;

// Esc during the pause does not stop the send; it only sets AbortFlag for the caller's loop to
// see.
void PauseAfterChar() {
  bool escaped = false;
  Wait(CharPause, 0, escaped);
  if (escaped) AbortFlag = true;
}

uint16_t WriteOnce(uint16_t port, uint8_t ch) {
  return KitWriteByte(port, ch);
}

// Retries only while the kit reports OutputFull, at most LineFeedAttempts writes; any other status
// ends the loop and is returned. Full twice, then accepted, makes three writes.
uint16_t SendLineFeed(uint16_t port) {
  uint16_t status = KitStatus::OutputFull;
  for (int i = 0; i < LineFeedAttempts && status == KitStatus::OutputFull; ++i)
    status = WriteOnce(port, LineFeed);
  return status;
}

// Received characters the RX ticker is behind by, at most RxTickerMaxLag.
constexpr int RxTickerMaxLag = 16;
// Received characters since the RX ticker was last drawn; ShowTraffic draws it only when this is
// 0.
int RxTickerLag = 0;

// Drawn for every character sent and most received: straight into the
// cells, on white.
void DrawTicker(const TrafficTicker& t, uint8_t color) {
  // The caller's colours are put back after the cells are poked, so the terminal's own colours are
  // not disturbed.
  const uint8_t saved = Console().TextAttr;
  TextBackground(Palette[White]);
  TextColor(color);
  // Row is counted from 1 in the ticker, so PokeRun gets it less one.
  PokeRun(t.Col, t.Row - 1, t.Text.data(), static_cast<int>(t.Text.size()), t.Width,
          Console().TextAttr);
  Console().TextAttr = saved;
}

} // namespace

bool IsPs2Machine() {
  const uint8_t model = BiosModelByte();
  if (model == 0xF8 || model == 0xFA) return true;
  uint8_t sub = 0;
  // Model 0xFC counts only when the sub-model can be read and is 4, 5 or 9.
  return model == 0xFC && BiosSubModel(sub) && (sub == 4 || sub == 5 || sub == 9);
}

void InitSerialLayer() {
  RxTicker = TrafficTicker{30, 24, 25, {}};
  TxTicker = TrafficTicker{30, 25, 25, {}};
  TermCursorX = TermCursorY = 1;
  RxTickerLag = 0;
  AbortFlag = XoffSent = MapMode = MapReady = false;
  EchoReceived = true;
  LastStatus = 0;
  LastParityCode = ParityCode::None;
  for (uint16_t& b : PortBase)
    b = 0;
  for (uint16_t& i : PortIrq)
    i = 0;
  // COM3 and COM4 get defaults only off PS/2 machines; COM1 and COM2 stay 0 unless the file names
  // them.
  if (!IsPs2Machine()) {
    PortBase[3] = 0x3E8;
    PortIrq[3] = 4;
    PortBase[4] = 0x2E8;
    PortIrq[4] = 3;
  }
  // Loaded last, so the file's lines override the defaults above.
  LoadPortTable("\\KRL\\SYSTEM\\MODEM.IRQ");
}

bool ApplyPortTableLine(std::string_view line) {
  if (line.empty() || line[0] < '1' || line[0] > '4') return false;
  const int port = line[0] - '0';
  // Columns 3..6, as many of them as the line has.
  std::string_view address = line.size() > 2 ? line.substr(2, 4) : std::string_view{};
  // Column 8; "3 03E8 4" gives IRQ 4, and a short line or a non-digit there gives 0.
  const char irq = line.size() > 7 ? line[7] : ' ';
  PortBase[port] = HexToWord(address);
  PortIrq[port] = (irq >= '0' && irq <= '9') ? static_cast<uint16_t>(irq - '0') : 0;
  return true;
}

void LoadPortTable(std::string_view fileName) {
  // A missing or unopenable file leaves the tables as they are.
  if (!FileExists(fileName)) return;
  DosTextReader reader;
  if (reader.Open(fileName) != 0) return;
  std::string line;
  // Lines apply in order, so a later line for the same port wins.
  while (reader.ReadLine(line))
    ApplyPortTableLine(line);
  reader.Close();
}

uint16_t OpenPort(uint16_t port, uint16_t baud, char parity, uint8_t dataBits, uint8_t stopBits) {
  const bool known = port >= 1 && port <= 4;
  // A port outside 1..4 is installed with base and interrupt 0.
  KitInstall(port, KitQueueBytes, KitQueueBytes, known ? PortIrq[port] : 0,
             known ? PortBase[port] : 0);
  PortParams params;
  params.Speed = baud;
  switch (parity) {
  case 'N':
    LastParityCode = ParityCode::None;
    break;
  case 'O':
    LastParityCode = ParityCode::Odd;
    break;
  case 'E':
    LastParityCode = ParityCode::Even;
    break;
  case 'M':
    LastParityCode = ParityCode::Mark;
    break;
  // Only the capitals N, O, E, M are known; after an 'E' open, an open with 'n' still sets even
  // parity.
  default:
    break; // keeps the code of the previous open
  }
  params.Parity = LastParityCode;
  params.DataBits = dataBits;
  params.StopBits = stopBits;
  return KitSetParams(port, params);
}

void ClosePort(uint16_t port) {
  LastStatus = KitRemove(port);
}

uint16_t SendChar(uint16_t port, uint8_t ch, bool addLineFeed) {
  // One write, with no retry when the queue is full, unlike the line feed after it.
  uint16_t status = WriteOnce(port, ch);
  ShowTraffic('O', ch, false);
  PauseAfterChar();
  // When a line feed is sent, its status replaces the character's.
  if (ch == CarriageReturn && addLineFeed) status = SendLineFeed(port);
  return status;
}

void SendString(uint16_t port, std::string_view text, bool addLineFeed, bool masked) {
  for (char c : text) {
    const uint8_t ch = static_cast<uint8_t>(c);
    // Write statuses are dropped here; masked changes only the ticker, and the real byte goes out.
    WriteOnce(port, ch);
    ShowTraffic('O', masked ? '*' : ch, false);
    PauseAfterChar();
    if (ch == CarriageReturn && addLineFeed) SendLineFeed(port);
  }
}

ReceiveWatcherCall ReceiveWatcher = nullptr;

uint16_t ReceiveChar(uint16_t port, uint8_t& ch) {
  ch = 0;
  // Cleared on every call, so it reflects only this read.
  MapReady = false;
  const uint16_t waiting = KitInputCount(port);
  // Counts are checked before the read. At 1200 waiting with no XOFF out, XOFF goes; at 2100 it
  // goes again; below 500 XON goes and the flag clears. Between 500 and 2000 nothing is sent.
  if (!XoffSent && waiting > XoffAbove) {
    WriteOnce(port, Xoff);
    XoffSent = true;
  } else if (XoffSent && waiting < XonBelow) {
    WriteOnce(port, Xon);
    XoffSent = false;
  } else if (XoffSent && waiting > XoffAgainAbove) {
    WriteOnce(port, Xoff);
  }
  uint16_t status = KitReadByte(port, ch);
  if (status != KitStatus::Done) ch = 0;
  if (MapMode) {
    bool saved = false;
    // Only a successfully read DC1 or GS with a session installed starts a map; the session's
    // status then becomes this call's.
    if (status == KitStatus::Done && RunMapSessionCall && (ch == 0x11 || ch == 0x1D))
      status = RunMapSessionCall(port, ch == 0x11 ? MapKind::Raster : MapKind::Vector, saved);
    MapReady = saved;
  }
  // A character of 0 counts as nothing received: it is not shown, captured by the ticker or passed
  // to the watcher.
  if (ch != 0) {
    // In a flood the RX ticker is drawn when the queue runs dry or every few
    // characters; the echo and the ticker's text follow every one.
    RxTickerLag = waiting > 1 && RxTickerLag < RxTickerMaxLag ? RxTickerLag + 1 : 0;
    ShowTraffic('I', ch, EchoReceived);
    if (ReceiveWatcher) ReceiveWatcher(ch);
  }
  return status;
}

size_t ReceivePlainRun(uint16_t port, char* out, size_t max, bool (*wantsOwnTurn)(uint8_t ch)) {
  // A watcher must see each character one by one, so no run is taken.
  if (ReceiveWatcher) return 0;
  // The run ends before the character at which ReceiveChar, counting what
  // waits as it goes, would send XOFF or XON.
  const uint16_t waiting = KitInputCount(port);
  if (waiting == 0) return 0;
  if (XoffSent) {
    if (waiting > XoffAgainAbove || waiting < XonBelow) return 0;
    // With XoffSent and 800 waiting, the limit is 301: counts from 800 down to 500 are read, and
    // the next read would see 499 and send XON.
    max = std::min<size_t>(max, waiting - XonBelow + 1);
  } else if (waiting > XoffAbove) {
    return 0;
  }
  size_t length = 0;
  const uint8_t* data = KitPeekInput(port, length);
  length = std::min(length, max);
  size_t n = 0;
  // A NUL is not plain, so a run never holds one.
  while (n < length && IsPlainText(data[n]) && !(wantsOwnTurn && wantsOwnTurn(data[n])))
    ++n;
  if (n == 0) return 0;
  std::memcpy(out, data, n);
  KitDropInput(port, n);
  MapReady = false;
  const std::string_view run(out, n);

  TrafficTicker& t = RxTicker;
  t.Text.append(run);
  // Keeps the last Width characters, the same bound ShowTraffic keeps.
  if (t.Text.size() > t.Width) t.Text.erase(0, t.Text.size() - t.Width);
  // The ticker is drawn just below, so it is no longer behind.
  RxTickerLag = 0;
  DrawTicker(t, Palette[Red]);
  if (EchoReceived) {
    GotoXY(TermCursorX, TermCursorY);
    WritePlain(run);
    TermCursorX = static_cast<uint16_t>(WhereX());
    TermCursorY = static_cast<uint16_t>(WhereY());
  }
  return n;
}

bool CarrierDetect(uint16_t port) {
  // Read from the BIOS modem status, not through the kit.
  return (BiosModemStatus(port) & ModemStatusCarrier) != 0;
}

void ShowTraffic(char kind, uint8_t ch, bool echo) {
  if (ch == 0) return;
  TrafficTicker& t = kind == 'I' ? RxTicker : TxTicker;
  // Trims to Width minus one before the append, so with Width 25 a full 25-character text drops
  // its first character and takes the new one.
  while (!t.Text.empty() && t.Text.size() > size_t(t.Width) - 1)
    t.Text.erase(0, 1);
  if (t.Text.size() < 255) t.Text.push_back(static_cast<char>(ch));
  if (kind != 'I' || RxTickerLag == 0) DrawTicker(t, kind == 'I' ? Palette[Red] : Palette[Green]);
  // The cursor is kept where the write left it, so the next echo follows on.
  if (echo && IsPrintable(ch)) {
    GotoXY(TermCursorX, TermCursorY);
    WriteChar(ch);
    TermCursorX = static_cast<uint16_t>(WhereX());
    TermCursorY = static_cast<uint16_t>(WhereY());
  }
}
