#pragma once
// Reading the PC's text screen in a test: cells, rows, and whole screens
// written out as text for golden comparisons and failure messages.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/TextScreen.h"

// Raw CP437 bytes of screen row (1-based), columns from..to (1-based,
// inclusive), of the live screen.
std::string ScreenText(int row, int fromCol = 1, int toCol = ScreenCols);
uint8_t ScreenAttr(int col, int row);
uint8_t ScreenChar(int col, int row);

// How RenderScreen writes a screen out.
struct RenderStyle {
  bool TrimRows = true;    // blanks at a row's end dropped
  bool RowNumbers = false; // each row starts with its number, "%2d "
};
// Rows of the screen as the cells show them, in UTF-8.
std::vector<std::string> RenderRows(const TextScreen& screen, RenderStyle style = {});
// The same, each row ended by a newline.
std::string RenderScreen(const TextScreen& screen, RenderStyle style = {});
// The live screen, numbered rows, for failure messages.
std::string ScreenDump();

// The distinct screens seen at idle turns while a program ran, in raw CP437
// (25 rows of 80 bytes, each ended by a newline), with the virtual
// milliseconds when each was first seen.
struct ScreenLog {
  std::vector<std::string> Screens;
  std::vector<int64_t> Times;

  // Adds the live screen if it differs from the last one kept.
  void Take();
  void Clear();
  // True when some screen kept holds the text.
  bool Seen(const std::string& text) const;
  // Milliseconds from the first screen that held the text to the next one
  // without it; -1 when it was never seen or never went away.
  int64_t ShownMs(const std::string& text) const;
};
