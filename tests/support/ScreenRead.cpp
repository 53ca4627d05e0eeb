/*
 * Reads the live text screen through PeekCell with 1-based columns and rows. It also writes a
 * TextScreen out as UTF-8 rows via Cp437Glyph. ScreenLog keeps a sequence of distinct raw screens,
 * each with the MonotonicMs time it was taken, so tests can ask whether text appeared and how long
 * it stayed.
 */
#include "tests/support/ScreenRead.h"

#include <cstdio>

#include "platform/Clock.h"
#include "platform/Cp437.h"

std::string ScreenText(int row, int fromCol, int toCol) {
  std::string text;
  // An out-of-range row gives an empty string. Columns are clamped to 1..ScreenCols, so
  // ScreenText(1, 79, 90) returns two characters.
  if (row < 1 || row > ScreenRows) return text;
  for (int col = fromCol < 1 ? 1 : fromCol; col <= toCol && col <= ScreenCols; ++col)
    text += static_cast<char>(PeekCell(col - 1, row - 1).Ch);
  return text;
}

uint8_t ScreenAttr(int col, int row) {
  return PeekCell(col - 1, row - 1).Attr;
}

uint8_t ScreenChar(int col, int row) {
  return PeekCell(col - 1, row - 1).Ch;
}

std::vector<std::string> RenderRows(const TextScreen& screen, RenderStyle style) {
  std::vector<std::string> rows;
  for (int row = 0; row < ScreenRows; ++row) {
    std::string line;
    if (style.RowNumbers) {
      char label[8];
      std::snprintf(label, sizeof label, "%2d ", row + 1);
      line = label;
    }
    for (int col = 0; col < ScreenCols; ++col)
      AppendUtf8(line, Cp437Glyph(screen.Cells[row][col].Ch));
    // Trimming happens after the UTF-8 conversion, so only trailing blanks are dropped.
    if (style.TrimRows)
      while (!line.empty() && line.back() == ' ')
        line.pop_back();
    rows.push_back(std::move(line));
  }
  return rows;
}

std::string RenderScreen(const TextScreen& screen, RenderStyle style) {
  std::string text;
  for (const std::string& row : RenderRows(screen, style))
    text += row + '\n';
  return text;
}

std::string ScreenDump() {
  return RenderScreen(Screen(), {.TrimRows = true, .RowNumbers = true});
}

void ScreenLog::Take() {
  std::string now;
  for (int row = 1; row <= ScreenRows; ++row)
    now += ScreenText(row) + "\n";
  // Only a screen that differs from the last one kept is appended, so Times[i] is when screen i
  // first appeared.
  if (Screens.empty() || Screens.back() != now) {
    Screens.push_back(std::move(now));
    Times.push_back(MonotonicMs());
  }
}

void ScreenLog::Clear() {
  Screens.clear();
  Times.clear();
}

bool ScreenLog::Seen(const std::string& text) const {
  for (const std::string& s : Screens)
    if (s.find(text) != std::string::npos) return true;
  return false;
}

// Only the first screen holding the text counts. With it first at 100 ms, still there at the next
// screen, and gone at 1600 ms, the result is 1500.
int64_t ScreenLog::ShownMs(const std::string& text) const {
  for (size_t i = 0; i < Screens.size(); ++i) {
    if (Screens[i].find(text) == std::string::npos) continue;
    for (size_t j = i + 1; j < Screens.size(); ++j)
      if (Screens[j].find(text) == std::string::npos) return Times[j] - Times[i];
    return -1;
  }
  return -1;
}
