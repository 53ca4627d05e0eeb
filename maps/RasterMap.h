#pragma once
// The raster map on the wire: zero-terminated records after DC1 (header,
// rows of run bytes, continuations, palette block, end), drawn as they come.
#include <cstdint>
#include <string>

#include "maps/MapLink.h"

struct RasterMapState {
  uint16_t PicColumn = 0; // picture columns, not pixels
  uint16_t PicRow = 0;
  uint16_t ByteCount = 0;
  uint8_t RecordBytes[257] = {}; // [1..256]
  std::string PictureTitle;      // up to 60
  std::string TableCode;         // up to 3, two used
  bool MapEnded = false;
};

// One received byte. True once the map has ended (the link has then been told,
// which for the session means the end-of-map prompt has run).
bool FeedRasterByte(RasterMapState& state, uint8_t byte, MapLink& link);
// Acts on the header record held in RecordBytes: title, colour table, banner.
void ReadImageHeader(RasterMapState& state, MapLink& link);
// One run (high nibble length - 1, low nibble colour) at PicColumn of PicRow.
void DrawRun(RasterMapState& state, uint8_t run);
