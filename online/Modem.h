#pragma once
// Modem control: initialisation, dialling, hang-up.

// The modem answered its initialisation and the line settings have not
// changed since.
extern bool ModemReady;

// Initialises the modem in a pop-up whose top-left corner is (col, row).
void InitModem(int col, int row);
