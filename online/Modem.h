#pragma once
// Modem control: command strings with their marks, replies, initialisation,
// dialling the service, hang-up.
#include <cstdint>
#include <string_view>

// The modem answered its initialisation and the line settings have not
// changed since.
extern bool ModemReady;

// Sends a modem command string: "~" or "`" pauses about half a second, "!"
// or "|" sends a carriage return, "^" and digits sends that character code,
// anything else goes as it is. pace hundredths are waited after each
// element; masked shows "*" on the TX ticker for ordinary characters.
void SendModemString(uint16_t port, std::string_view text, bool masked, int32_t pace);
// Waits up to 200 cycles for a reply pattern in the RX ticker ("|" stands
// for the carriage return ending the modem's line); Esc sets AbortFlag.
bool WaitForReply(std::string_view text);
// Initialises the modem in a pop-up whose top-left corner is (col, row).
void InitModem(int col, int row);
// Opens the port, initialises the modem if needed, dials, waits for the
// connection, runs the terminal and hangs up.
void DialService();

// The connect reply in a received text: -1 when there is none (yet), else
// the speed to go on at. The speeds 9600, 4800, 2400 and 1200 are looked for
// in that order and count only when a character that is no digit follows;
// a CONNECT with any other speed, or a bare CONNECT line, goes on at
// currentBaud.
int32_t ConnectReply(std::string_view text, uint16_t currentBaud);

// The online terminal a connected dial runs before the history line. Until
// the terminal is there, none: the dial goes on to the history line and
// the hang-up.
using OnlineSessionCall = void (*)();
extern OnlineSessionCall RunTerminalCall;
