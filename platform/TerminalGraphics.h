#pragma once
// The graphics screen shown in a real terminal through libchafa: sixels or
// the kitty protocol where the terminal has them, else Unicode symbols and
// half blocks, fitted to the terminal with the EGA's tall pixels taken into
// account (640x350 fills a 4:3 screen).
#include <string>

enum class TerminalPictureKind { Symbols, Sixels, Kitty };

class TerminalGraphics {
public:
  TerminalGraphics();
  ~TerminalGraphics();
  TerminalGraphics(const TerminalGraphics&) = delete;
  TerminalGraphics& operator=(const TerminalGraphics&) = delete;

  // The terminal's size in cells and, when known, in pixels (0 unknown).
  void Fit(int cols, int rows, int pixelWidth, int pixelHeight);
  TerminalPictureKind Kind() const { return kind_; }
  // What to write to the terminal to show the graphics screen as it is now:
  // home the cursor, clear, then the picture centred in the terminal.
  std::string Render();

private:
  struct Chafa;
  Chafa* chafa_;
  TerminalPictureKind kind_ = TerminalPictureKind::Symbols;
  int cols_ = 80, rows_ = 25, cellW_ = 8, cellH_ = 16;
};

// Which kind a terminal of this environment gets; VELTRAN_PICTURES (symbols,
// sixels, kitty) overrides the guess.
TerminalPictureKind GuessPictureKind();
