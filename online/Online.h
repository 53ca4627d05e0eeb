#pragma once
// The online session: main-menu choice 1, the terminal on the service with
// its connect handshake, and the terminal's status line.
#include <cstdint>
#include <string>

// Main-menu choice 1.
void GoOnline();
// Draws the terminal's status line; keyHints adds the F1 and F7 hints,
// clear wipes rows 24 and 25 first. Leaves the terminal window (rows 2..23,
// white on blue) current and cleared.
void DrawStatusLine(bool keyHints, bool clear);
// The terminal, from the modem's CONNECT to Esc or the carrier's loss.
void RunTerminal();
// Announces the terminal to the service and waits for its ACK; true when it
// came.
bool ConnectHandshake();

// The handshake's message for an identification: ENQ, the text trimmed,
// its third character "D" with maps or "C" without.
std::string HandshakeMessage(const std::string& id, bool graphics);

// State of one terminal run.
extern bool CaptureOn;

// The map naming dialog run after a map session that saved its picture;
// nothing until the maps are there.
using NameSavedMapCall = void (*)();
extern NameSavedMapCall NameSavedMapHook;
