#pragma once
// The weather maps' program-wide state, shared by the session, the prompt,
// the stored-map viewer and the printing.
#include <cstdint>
#include <string>

#include "platform/HostSettings.h"
#include "toolkit/Windows.h"

// Palette-register values (0..63) of colours 0..15 of the current raster map.
extern uint8_t MapPalette[16];
// Red, green, blue levels (0..15) of each colour from the last palette block;
// zero at start and kept from map to map.
extern uint8_t MapRed[16], MapGreen[16], MapBlue[16];
extern bool PaletteBlockActive;
extern uint16_t PaletteBlockCount;
// The picture was saved to NEWFILE.FIL during the last map session.
extern bool MapSavedFlag;
// The adapter found the last time the map screen was opened.
extern AdapterKind GraphDriver;
// Where the print program lives, "\KRL\SYSTEM\" from start.
extern std::string PrintProgramDir;

// The window stack of the map screens (name box, browser).
extern WindowStack MapWindows;

// Colour tables used when no VIREVnn.CTB exists.
extern const uint8_t BuiltInColourTables[7][16];

// Fixed paths and the printer definition, set once at start-up.
void InitMapState();
// Main-menu choice 3.
void BrowseStoredMaps();
// Back to the program's start: palettes and levels zero, no block, no save.
void ResetMapState();
