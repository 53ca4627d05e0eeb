#pragma once
// Read-only viewer for text files of any size in ViewerWindow.
#include <cstdint>
#include <string_view>

#include "platform/Dos.h"
#include "toolkit/Windows.h"

void ViewReport(WindowStack& stack, std::string_view firstFile, std::string_view secondFile,
                uint8_t left, uint8_t top, uint16_t textWidth, uint8_t pageHeight,
                uint8_t nextMarkKey, uint8_t prevMarkKey, uint8_t swapKey,
                std::string_view markText, uint8_t sideways, DosFile& printer,
                std::string_view firstTitle, std::string_view secondTitle);

// Disk reads made by the viewer since the last reset (tests, benchmarks).
struct ViewerStatsRecord {
  long BufferReads = 0; // the 8000-byte read buffer (" Reading Disk...")
  long BlockReads = 0;  // counting pass, lines longer than the buffer, printing
  uint64_t BytesRead = 0;
};
ViewerStatsRecord& ViewerStats();
