#pragma once
// The map screen: opening graphics for a map, and the spans, bars and
// centred lines the map routines draw with.
#include <cstdint>
#include <string_view>

// Detects the adapter into GraphDriver and opens its 640x350 16-colour mode
// with the driver files of the current directory.
void OpenMapGraphics();
// Pixels x .. x+span of line y in the colour; lines off the screen are not
// drawn and the span is cut at the right edge.
void FillSpan(int x, int y, int span, uint8_t colour);
// Solid fill from line y to the bottom of the screen, then the text colour.
void FillBar(int y, uint8_t textColour, uint8_t fillColour);
// The text at line y, its left edge at (MaxX - width) / 2.
void CentreText(int y, std::string_view text);
