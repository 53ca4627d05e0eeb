/*
 * Holds the map state shared across modules and returns it to its start values. InitMapState also
 * reloads the printer definition and installs the map session hooks. ResetMapState clears
 * palettes, levels and the adapter before calling it.
 */
#include "maps/MapState.h"

#include <cstring>

#include "maps/MapSessionKit.h"
#include "maps/PrinterDef.h"

uint8_t MapPalette[16];
uint8_t MapRed[16], MapGreen[16], MapBlue[16];
bool PaletteBlockActive = false;
uint16_t PaletteBlockCount = 0;
bool MapSavedFlag = false;
AdapterKind GraphDriver = AdapterKind::None;
std::string PrintProgramDir = "\\KRL\\SYSTEM\\";
WindowStack MapWindows;

const uint8_t BuiltInColourTables[7][16] = {
    {43, 14, 0, 3, 4, 8, 10, 0, 56, 54, 14, 0, 12, 10, 8, 12},
    {43, 14, 0, 62, 1, 4, 36, 9, 50, 54, 14, 0, 16, 7, 56, 24},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 4, 39, 7, 18, 29, 9, 7, 9, 17, 12, 8, 15, 12, 19, 18},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {43, 1, 0, 63, 13, 33, 9, 31, 17, 3, 2, 38, 62, 54, 36, 44},
    {1, 28, 0, 1, 4, 5, 16, 56, 56, 15, 7, 7, 63, 63, 60, 36},
};

void InitMapState() {
  PaletteBlockActive = false;
  PaletteBlockCount = 0;
  MapSavedFlag = false;
  PrintProgramDir = "\\KRL\\SYSTEM\\";
  LoadPrinterDef();
  InstallMapSession();
}

// Palettes and levels are cleared only here, so InitMapState on its own keeps the levels of
// earlier maps.
void ResetMapState() {
  std::memset(MapPalette, 0, sizeof MapPalette);
  std::memset(MapRed, 0, sizeof MapRed);
  std::memset(MapGreen, 0, sizeof MapGreen);
  std::memset(MapBlue, 0, sizeof MapBlue);
  GraphDriver = AdapterKind::None;
  MapWindows.Count = 1;
  InitMapState();
}
