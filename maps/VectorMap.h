#pragma once
// The vector map on the wire: graph-mode coordinates after GS, with escapes
// for colour, character size and clearing, text in alpha mode, ended by STX.
#include <cstdint>

enum VectorModes : uint16_t {
  VectorMove = 0,
  VectorDraw = 1,
  VectorAlpha = 2,
  PointMove = 3,
  PointPlot = 4,
  EscapePending = 5
};

struct VectorMapState {
  uint16_t VectorMode = VectorMove;
  uint16_t SavedVectorMode = VectorMove;
  double ScaleX = 0, ScaleY = 0;
  uint16_t LoX = 0, HiX = 0, LoY = 0, HiY = 0;
  bool MapEnded = false;
  bool HiXNext = false;
};

// Opens the map screen and sets up the state and the text style.
void StartVectorMap(VectorMapState& state);
// One received byte; returns MapEnded.
bool FeedVectorByte(VectorMapState& state, uint8_t byte);
// A point of the 1024x780 grid, acted on by the mode.
void PlotVectorPoint(VectorMapState& state, int x, int y);

// The last nine raw bytes of a vector map, watched for "CONTINUE:".
struct ContinueWatch {
  char Window[9] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  // Takes one byte; true when the window now spells the prompt.
  bool Take(uint8_t byte);
};
