/*
 * Turns the emulated graphics screen into terminal output using the chafa library.
 * GuessPictureKind chooses sixels, kitty images or character symbols, based on an environment
 * override, a check for tmux or screen, and chafa's terminal database. The constructor keeps the
 * detected terminal info and adds the sequences the chosen protocol needs. Fit, called before each
 * Render, records the terminal's size in cells and the size of a cell in pixels. Render maps the
 * pixels through the shown colours to RGBA, sizes a 4:3 canvas, has chafa print it, and wraps the
 * result in clear-screen and cursor-positioning sequences.
 */
#include "platform/TerminalGraphics.h"

#include <chafa.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Graphics.h"

// chafa_term_db_detect reads the terminal type from this environment vector.
extern char** environ;

// Owns the terminal info, which the destructor releases.
struct TerminalGraphics::Chafa {
  ChafaTermInfo* Term = nullptr;
};

namespace {

// This is a substring match, so TERM=xterm-kitty counts as "kitty" and screen-256color as
// "screen"; an unset variable gives false.
bool EnvIs(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && std::strstr(v, value) != nullptr;
}

} // namespace

TerminalPictureKind GuessPictureKind() {
  if (const char* forced = std::getenv("VELTRAN_PICTURES")) {
    if (std::strcmp(forced, "sixels") == 0) return TerminalPictureKind::Sixels;
    if (std::strcmp(forced, "kitty") == 0) return TerminalPictureKind::Kitty;
    // Any other value of the override, including an empty one, means symbols.
    return TerminalPictureKind::Symbols;
  }
  // Inside tmux or screen the picture protocols do not get through.
  if (std::getenv("TMUX") || EnvIs("TERM", "screen")) return TerminalPictureKind::Symbols;
  ChafaTermDb* db = chafa_term_db_get_default();
  ChafaTermInfo* info = chafa_term_db_detect(db, environ);
  TerminalPictureKind kind = TerminalPictureKind::Symbols;
  // Kitty takes precedence when the terminal supports both protocols.
  if (EnvIs("TERM", "kitty") ||
      chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    kind = TerminalPictureKind::Kitty;
  else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
    kind = TerminalPictureKind::Sixels;
  chafa_term_info_unref(info);
  return kind;
}

TerminalGraphics::TerminalGraphics() : chafa_(new Chafa) {
  ChafaTermDb* db = chafa_term_db_get_default();
  chafa_->Term = chafa_term_db_detect(db, environ);
  kind_ = GuessPictureKind();
  // A protocol asked for by the setting comes with its sequences even where
  // the terminal's entry lacks them.
  const ChafaTermSeq needed = kind_ == TerminalPictureKind::Kitty
                                  ? CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1
                                  : CHAFA_TERM_SEQ_BEGIN_SIXELS;
  // When pictures are chosen but the detected entry lacks their sequences, they are borrowed from
  // the entry of a terminal that has them; the arrays are writable because the environment vector
  // holds char*.
  if (kind_ != TerminalPictureKind::Symbols && !chafa_term_info_have_seq(chafa_->Term, needed)) {
    char term[] = "TERM=xterm-kitty", sixelTerm[] = "TERM=mlterm";
    char* env[] = {kind_ == TerminalPictureKind::Kitty ? term : sixelTerm, nullptr};
    ChafaTermInfo* capable = chafa_term_db_detect(db, env);
    chafa_term_info_supplement(chafa_->Term, capable);
    chafa_term_info_unref(capable);
  }
}

TerminalGraphics::~TerminalGraphics() {
  if (chafa_->Term) chafa_term_info_unref(chafa_->Term);
  delete chafa_;
}

void TerminalGraphics::Fit(int cols, int rows, int pixelWidth, int pixelHeight) {
  // Cols and rows are kept at least 1 because Render divides by them. The cell size changes only
  // when the terminal reports its pixel size; otherwise the previous value stays.
  cols_ = std::max(cols, 1);
  rows_ = std::max(rows, 1);
  if (pixelWidth > 0 && pixelHeight > 0) {
    cellW_ = std::max(pixelWidth / cols_, 1);
    cellH_ = std::max(pixelHeight / rows_, 1);
  }
}

std::string TerminalGraphics::Render() {
  // The screen as shown, in the colours its registers say.
  std::vector<uint8_t> rgba(static_cast<size_t>(GraphWidth) * GraphHeight * 4);
  Rgb colours[16];
  // The 16 colours are looked up once, not once per pixel.
  for (int k = 0; k < 16; ++k)
    colours[k] = ShownColour(static_cast<uint8_t>(k));
  const GraphicsScreen& g = Graphics();
  for (int y = 0; y < GraphHeight; ++y)
    for (int x = 0; x < GraphWidth; ++x) {
      // Masking with 15 keeps every pixel value inside the 16-entry table.
      const Rgb c = colours[g.Pixels[y][x] & 15];
      uint8_t* p = &rgba[(static_cast<size_t>(y) * GraphWidth + x) * 4];
      p[0] = c.R, p[1] = c.G, p[2] = c.B, p[3] = 255;
    }

  // A 4:3 picture as large as the terminal holds, in cells.
  const double cellAspect = static_cast<double>(cellW_) / cellH_;
  int width = cols_;
  // With 8x16-pixel cells (aspect 0.5) and 80 columns, height = 80*0.5*3/4+0.5 = 30 rows, which
  // gives 640x480 pixels; if only 24 rows fit, width = 24/0.5*4/3+0.5 = 64 columns, which gives
  // 512x384.
  int height = static_cast<int>(width * cellAspect * 3 / 4 + 0.5);
  if (height > rows_) {
    height = rows_;
    width = static_cast<int>(height / cellAspect * 4 / 3 + 0.5);
  }
  width = std::clamp(width, 1, cols_);
  height = std::clamp(height, 1, rows_);

  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, width, height);
  chafa_canvas_config_set_cell_geometry(config, cellW_, cellH_);
  ChafaSymbolMap* symbols = nullptr;
  switch (kind_) {
  case TerminalPictureKind::Sixels:
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
    break;
  case TerminalPictureKind::Kitty:
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_KITTY);
    break;
  case TerminalPictureKind::Symbols:
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    // COLORTERM decides between 24-bit colour and the 256-colour palette.
    chafa_canvas_config_set_canvas_mode(config, EnvIs("COLORTERM", "truecolor") ||
                                                        EnvIs("COLORTERM", "24bit")
                                                    ? CHAFA_CANVAS_MODE_TRUECOLOR
                                                    : CHAFA_CANVAS_MODE_INDEXED_256);
    symbols = chafa_symbol_map_new();
    // Only block, half-block and space symbols are used to draw the picture.
    chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK |
                                                                       CHAFA_SYMBOL_TAG_HALF |
                                                                       CHAFA_SYMBOL_TAG_SPACE));
    chafa_canvas_config_set_symbol_map(config, symbols);
    break;
  }
  ChafaCanvas* canvas = chafa_canvas_new(config);
  // The row stride is one RGBA row, GraphWidth*4 bytes.
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), GraphWidth,
                               GraphHeight, GraphWidth * 4);
  GString* printed = chafa_canvas_print(canvas, chafa_->Term);

  // Centred: the picture's rows each start at the left margin.
  const int top = (rows_ - height) / 2 + 1, left = (cols_ - width) / 2 + 1;
  // Attributes are reset and the whole screen is cleared before the picture is drawn.
  std::string out = "\x1b[0m\x1b[2J";
  if (kind_ == TerminalPictureKind::Symbols) {
    std::string text(printed->str, printed->len);
    int row = 0;
    size_t start = 0;
    // Each printed line gets its own cursor move, so every row starts at the left margin rather
    // than at column 1; no more than height rows are placed.
    while (start <= text.size() && row < height) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      out += "\x1b[" + std::to_string(top + row) + ";" + std::to_string(left) + "H";
      out.append(text, start, end - start);
      start = end + 1;
      ++row;
    }
    out += "\x1b[0m";
  } else {
    // A pixel picture needs only one cursor move, to its top-left cell.
    out += "\x1b[" + std::to_string(top) + ";" + std::to_string(left) + "H";
    out.append(printed->str, printed->len);
  }
  // Every chafa object created in this call is released here.
  g_string_free(printed, TRUE);
  chafa_canvas_unref(canvas);
  if (symbols) chafa_symbol_map_unref(symbols);
  chafa_canvas_config_unref(config);
  return out;
}
