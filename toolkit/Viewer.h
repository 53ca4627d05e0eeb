#pragma once
// Read-only viewer for text files of any size in ViewerWindow.
#include <cstdint>
#include <string>

#include "platform/Dos.h"
#include "toolkit/Windows.h"

// One call of the viewer: what it shows and which keys do what. Only what
// differs from these defaults needs stating (every member has an initialiser,
// so designated initialisers may leave any out).
struct ViewRequest {
  std::string FirstFile = {};
  std::string SecondFile = {}; // shown after the swap key; empty: none
  uint8_t Left = 1, Top = 1;   // ViewerWindow's Left and Top
  uint16_t TextWidth = 1;      // ViewerWindow's Width - 2
  uint8_t PageHeight = 1;      // ViewerWindow's Height
  // Scan codes of the keys that find the next and previous line holding
  // MarkText, and of the key that switches files; 0: no such key.
  uint8_t NextMarkKey = 0, PrevMarkKey = 0, SwapKey = 0;
  std::string MarkText = {};
  bool Sideways = false;      // Left and Right scroll the lines; otherwise they beep
  DosFile* Printer = nullptr; // open output for F7 and F8; none: printing goes nowhere
  // Written on the top frame row while that file is shown; one empty: the
  // other serves both.
  std::string FirstTitle = {}, SecondTitle = {};
};

void ViewReport(WindowStack& stack, const ViewRequest& request);

// Disk reads made by the viewer since the last reset (tests, benchmarks).
struct ViewerStatsRecord {
  long BufferReads = 0; // the 8000-byte read buffer (" Reading Disk...")
  long BlockReads = 0;  // counting pass, lines longer than the buffer, printing
  uint64_t BytesRead = 0;
};
ViewerStatsRecord& ViewerStats();
