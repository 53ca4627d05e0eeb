#pragma once
// The serial port layer over the communications kit.
#include <cstdint>
#include <string_view>

// Set when the pilot pressed Esc during a wait; every modem loop ends on it.
// The main menu clears it before each choice.
extern bool AbortFlag;

// Start-up of the kit and of the layer: tickers, port tables, MODEM.IRQ.
void InitSerialLayer();
// Applies a port-override file (base address and interrupt line per port).
void LoadPortTable(std::string_view fileName);
// Installs the kit on the port and sets the line; returns the kit's status.
uint16_t OpenPort(uint16_t port, uint16_t baud, char parity, uint8_t dataBits, uint8_t stopBits);
void ClosePort(uint16_t port);
