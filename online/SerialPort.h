#pragma once
// The serial port layer over the communications kit: open and close a COM
// port with the user's line settings, send characters and texts, read one
// received character at a time with the program's own XON/XOFF, carrier
// detect, and the two traffic tickers of the status line.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/SerialKit.h"

// The last characters received (RX) or sent (TX), drawn at (Col, Row) in
// PutText coordinates (column from 0, row from 1), Width characters wide.
struct TrafficTicker {
  uint16_t Col = 30;
  uint16_t Row = 24;
  uint16_t Width = 25;
  std::string Text; // up to 255
};
extern TrafficTicker RxTicker, TxTicker;

// Port tables, [1..4] = COM1..COM4 ([0] unused).
extern uint16_t PortBase[5];
extern uint16_t PortIrq[5];

// Set when the pilot pressed Esc during a wait; every modem loop ends on it.
// The main menu clears it before each choice.
extern bool AbortFlag;
// ReceiveChar echoes printable received characters into the text window.
extern bool EchoReceived;
// Where in the current text window the next echoed character goes.
extern uint16_t TermCursorX, TermCursorY;
// XOFF has been sent and not yet XON.
extern bool XoffSent;
// DC1 or GS in the received stream starts a map session.
extern bool MapMode;
// The last ReceiveChar ran a map session during which the picture was saved.
extern bool MapReady;
// Status of the last port operation, kept by the callers.
extern uint16_t LastStatus;

// Which character codes the layer sends for flow control.
constexpr uint8_t Xon = 0x11, Xoff = 0x13;
// Input queue counts at which ReceiveChar sends XOFF, XON, and XOFF again.
constexpr uint16_t XoffAbove = 1000, XonBelow = 500, XoffAgainAbove = 2000;

// True on a PS/2-class machine, by its BIOS model bytes.
bool IsPs2Machine();

// Start-up of the layer: tickers, flags, port tables, \KRL\SYSTEM\MODEM.IRQ.
void InitSerialLayer();
// Applies a port-override file (base address and interrupt line per port);
// lines that name no port 1..4 are skipped.
void LoadPortTable(std::string_view fileName);
// Applies one line of a port-override file; false when it was skipped.
bool ApplyPortTableLine(std::string_view line);

// Installs the kit on the port and sets the line; the set-parameters status.
uint16_t OpenPort(uint16_t port, uint16_t baud, char parity, uint8_t dataBits, uint8_t stopBits);
// Removes the kit from the port; LastStatus := its status.
void ClosePort(uint16_t port);
// Sends one character (one attempt), shows it, waits 5 hundredths; a
// carriage return may be followed by a line feed.
uint16_t SendChar(uint16_t port, uint8_t ch, bool addLineFeed);
// Sends a text character by character as SendChar does; masked shows "*".
void SendString(uint16_t port, std::string_view text, bool addLineFeed, bool masked);
// Reads one received character without waiting (ch 0 when none), with the
// flow control and the map hand-over; the read's status.
uint16_t ReceiveChar(uint16_t port, uint8_t& ch);
// Sees every character ReceiveChar reads, whoever reads it (the connect
// handshake watches for its ACK while the modem-string sender drains).
using ReceiveWatcherCall = void (*)(uint8_t ch);
extern ReceiveWatcherCall ReceiveWatcher;
// Plain text received: the codes 32..122, which the window shows as they are
// and the capture log keeps cell for cell.
inline bool IsPlainText(uint8_t ch) {
  return ch >= 32 && ch <= 122;
}
// Takes at once, up to max, the plain text waiting at the front of the input
// queue, exactly as that many ReceiveChar calls would (tickers, echo), where
// nothing could happen between two of them: no flow control due, nobody
// watching, and no character for which wantsOwnTurn is true (it and all
// that follows are left for ReceiveChar). The number taken into out, often 0.
size_t ReceivePlainRun(uint16_t port, char* out, size_t max, bool (*wantsOwnTurn)(uint8_t ch));
bool CarrierDetect(uint16_t port);
// Shows a character on a ticker: kind 'I' received, 'O' sent; echo writes a
// printable one into the current text window too.
void ShowTraffic(char kind, uint8_t ch, bool echo);

// The map session ReceiveChar hands the port to when MapMode is on: a raster
// map on DC1, a vector map on GS. The maps subsystem puts its session in
// place at start; it answers the status of its last port operation and sets
// saved when the picture was saved. None by default (the byte is ordinary).
enum class MapKind { Raster, Vector };
using MapSessionCall = uint16_t (*)(uint16_t port, MapKind kind, bool& saved);
extern MapSessionCall RunMapSessionCall;
