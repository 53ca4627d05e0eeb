// The graphics screen as a PNG file: indexed, one palette entry per colour
// index in the colour it shows now.
#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/Graphics.h"

namespace {

// Owns the file and libpng structures, so every early return, including the one after a libpng
// error jump, releases them in the destructor.
struct PngFile {
  FILE* File = nullptr;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  ~PngFile() {
    if (Png) png_destroy_write_struct(&Png, Info ? &Info : nullptr);
    if (File) std::fclose(File);
  }
};

} // namespace

bool WriteGraphicsPng(const std::string& hostPath, std::string& error) {
  PngFile out;
  out.File = std::fopen(hostPath.c_str(), "wb");
  if (!out.File) {
    error = hostPath + ": " + std::strerror(errno);
    return false;
  }
  out.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (out.Png) out.Info = png_create_info_struct(out.Png);
  if (!out.Png || !out.Info) {
    error = "no memory for the picture";
    return false;
  }
  // libpng reports write errors by jumping back here; the destructor then frees the structures and
  // closes the file.
  if (setjmp(png_jmpbuf(out.Png))) {
    error = hostPath + ": the picture could not be written";
    return false;
  }
  png_init_io(out.Png, out.File);
  png_set_IHDR(out.Png, out.Info, GraphWidth, GraphHeight, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int k = 0; k < 16; ++k) {
    const Rgb c = ShownColour(static_cast<uint8_t>(k));
    palette[k] = png_color{c.R, c.G, c.B};
  }
  png_set_PLTE(out.Png, out.Info, palette, 16);
  png_write_info(out.Png, out.Info);
  // Pixels hold one index 0..15 per byte; packing turns them into the 4-bit depth given in the
  // header.
  png_set_packing(out.Png);
  for (int y = 0; y < GraphHeight; ++y)
    png_write_row(out.Png, Graphics().Pixels[y]);
  png_write_end(out.Png, nullptr);
  // Freed and cleared by hand so the destructor does not do it again, and so fclose's result can
  // be checked, since buffered data may fail to reach the file only at close.
  png_destroy_write_struct(&out.Png, &out.Info);
  out.Png = nullptr;
  const bool closed = std::fclose(out.File) == 0;
  out.File = nullptr;
  if (!closed) error = hostPath + ": " + std::strerror(errno);
  return closed;
}
