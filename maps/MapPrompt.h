#pragma once
// The end-of-map prompt of a raster map that has just arrived.
#include "maps/RasterMap.h"

// Blinks "<ENTER>-Continue, <PrtSc>-Print Map, <S>-Save" about once a second
// until Enter or Esc; P prints, S saves and ends as Enter. Closes graphics.
void EndOfMapPrompt(RasterMapState& state);
// The prompt as first shown: its bar and the text in black.
void DrawEndOfMapPrompt(bool black);
