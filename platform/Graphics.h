#pragma once
// The EGA/VGA graphics screen of the PC: 640x350 pixels of 16 colour indices,
// the 16 palette registers (6-bit EGA values) that say what each index shows,
// the VGA's 256 colour registers, and the drawing operations of the maps.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/HostSettings.h"

constexpr int GraphWidth = 640;
constexpr int GraphHeight = 350;
// The 640x350 16-colour mode: 0x10 on both adapters.
constexpr uint8_t EgaHiMode = 0x10;

enum class GraphFont : uint8_t { Bitmap, SmallStroked };
enum class GraphHJustify : uint8_t { Left, Centre, Right };
enum class GraphVJustify : uint8_t { Bottom, Centre, Top };

struct GraphicsScreen {
  uint8_t Pixels[GraphHeight][GraphWidth] = {}; // colour index 0..15
  bool Open = false;
  AdapterKind Adapter = AdapterKind::None; // found at the last open
  uint8_t Palette[16] = {};                // palette registers, 6-bit values
  uint8_t ColourRegs[256][3] = {};         // VGA colour registers, 6-bit levels
  uint8_t Colour = 15, FillColour = 15;
  int PosX = 0, PosY = 0; // drawing position
  GraphFont Font = GraphFont::Bitmap;
  int FontSize = 1;
  GraphHJustify HJustify = GraphHJustify::Left;
  GraphVJustify VJustify = GraphVJustify::Top;
  bool Dirty = true; // changed since the front-end last showed it
};

// The one graphics screen of the machine.
GraphicsScreen& Graphics();

// Opens the 640x350 16-colour mode on the adapter: cleared to colour 0, the
// adapter's power-on palette and colour registers, drawing colour 15, the
// 8x8 font at size 1, left and top justified. The stroked font comes from
// LITT.CHR in driverDir when that file is there and sound. False when the
// adapter has no such mode (the operations then draw into an unseen screen).
// The text screen is left as it was and shows again at close.
bool OpenGraphics(AdapterKind adapter, std::string_view driverDir);
void CloseGraphics();
bool GraphicsOpen();
// The BIOS mode now on: EgaHiMode while graphics is open, else the text mode.
uint8_t CurrentVideoMode();
constexpr int GraphMaxX() {
  return GraphWidth - 1;
}
constexpr int GraphMaxY() {
  return GraphHeight - 1;
}

void ClearGraphics();
void SetGraphColour(uint8_t colour);
void SetFillColour(uint8_t colour);
// Inclusive corners, in any order; cut at the screen's edges.
void FillBarRect(int x1, int y1, int x2, int y2);
// count pixels of line y from x on in the colour, cut at the edges.
void FillPixels(int x, int y, int count, uint8_t colour);
void MoveTo(int x, int y);
// A line from the drawing position, both ends drawn; the position moves.
void LineTo(int x, int y);
void PutPixel(int x, int y, uint8_t colour);
// Colour index of a pixel, 0 outside the screen.
uint8_t GetPixel(int x, int y);

void SetTextStyle(GraphFont font, int size);
void SetTextJustify(GraphHJustify h, GraphVJustify v);
void OutTextAt(int x, int y, std::string_view text);
// At the drawing position, which moves on past the text when left justified.
void OutText(std::string_view text);
int TextWidth(std::string_view text);
int TextHeight();

void SetAllPalette(const uint8_t values[16]);
void SetColourRegister(int reg, uint8_t red, uint8_t green, uint8_t blue);
// The VGA's palette registers after a mode set: index k shows colour
// register DefaultPaletteRegs[k].
extern const uint8_t DefaultPaletteRegs[16];

struct Rgb {
  uint8_t R, G, B;
};
// What colour index shows now on the adapter of the last open.
Rgb ShownColour(uint8_t index);
// The screen as shown: 640x350, indexed, one palette entry per colour index.
bool WriteGraphicsPng(const std::string& hostPath, std::string& error);

// Power-on state (tests).
void ResetGraphics();
