#pragma once
// Inside the report viewer: the per-file view state, the read buffer with its
// moves, line scanning, drawing, search and printing. Only Viewer*.cpp use it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Dos.h"

constexpr int64_t ViewerBufSize = 8000;
// Block for the counting pass, for lines that do not fit the read buffer and
// for printing the whole file: fixed, whatever the file's size.
constexpr int64_t ViewerBlockSize = 256 * 1024;

// What is kept of one file for the whole call, so a swap comes back to it.
struct ViewerFileState {
  int64_t TopPos = 0;
  int64_t TopLine = 1;
  int64_t LineCount = 1; // line breaks + 1: scroll bar and search
  int64_t TextLines = 1; // lines actually shown, for the last page
  int64_t BufStart = 0;
  uint64_t MaxLen = 0;
  bool Scanned = false;
  uint64_t HScroll = 1;
  bool AtEnd = false;
  int64_t LastPos = -1; // file size - 1
};

// One remembered line: where it starts and where its break (or the text's
// end) is. Kept for lines found outside the read buffer.
struct ViewerLineSpan {
  int64_t Start = -1, Break = -1;
};

// Everything one view of one file works with.
struct ViewerSession {
  // Arguments of the call.
  int Left = 0, Top = 0;
  int64_t W = 1;
  int H = 1;
  uint8_t NextMarkKey = 0, PrevMarkKey = 0, SwapKey = 0;
  std::string Mark;
  bool Sideways = false;
  DosFile* Printer = nullptr;

  ViewerFileState* S = nullptr;
  DosFile File;
  uint8_t* Buf = nullptr; // ViewerBufSize bytes at S->BufStart
  int64_t BufEnd = 0;
  uint8_t* Block = nullptr; // ViewerBlockSize bytes at BlockStart
  int64_t BlockStart = 0, BlockEnd = 0;
  int64_t TextEnd = 0;  // bytes shown: the file without its last byte
  bool Changed = false; // the file shrank under us
  uint8_t LastKey = 0;
  int BarPos = -2; // scroll bar as last drawn
  uint8_t BarMarker = 0;
  ViewerLineSpan Spans[32];
  int NextSpan = 0;
  int SpansKept = 0; // Spans in use, from the first: a lookup stops there
};

// Buffer and scanning (ViewerBuffer.cpp).
void ReadViewerBuffer(ViewerSession& v, int64_t offset);
void CountViewerFile(ViewerSession& v);
void ForgetLongLines(ViewerSession& v);
// Offset of the break ending the line that starts at start (TextEnd if none).
int64_t LineBreak(ViewerSession& v, int64_t start);
// Start of the line after / before the one at start; -1 when there is none.
int64_t NextLineStart(ViewerSession& v, int64_t start);
int64_t PrevLineStart(ViewerSession& v, int64_t start);
int64_t LastLineStart(ViewerSession& v);
// The line's shown characters (bytes from 32 up) from index skip on, at
// most want of them.
struct ViewerLineText {
  std::string Text;
  bool More = false; // a character lies beyond the ones taken
  bool Any = false;  // the line shows anything at all
};
ViewerLineText LineChars(ViewerSession& v, int64_t start, uint64_t skip, uint64_t want);
bool LineHolds(ViewerSession& v, int64_t start, std::string_view mark);

// Moves (Viewer.cpp).
void LineUp(ViewerSession& v);
void LineDown(ViewerSession& v);
void GoHome(ViewerSession& v);
void GoEnd(ViewerSession& v);
// Top of the page whose bottom row shows the last line, and its number.
int64_t LastPageTop(ViewerSession& v, int64_t& line);

// Drawing (ViewerDraw.cpp).
void ShowPage(ViewerSession& v, bool print);
void DrawScrollBar(ViewerSession& v);
void ShowNotice(ViewerSession& v, std::string_view text);
void WriteOnFrame(int col0, int row, std::string_view text);

// Search and printing (ViewerSearch.cpp, ViewerPrint.cpp).
void SearchMark(ViewerSession& v, bool forward);
void PrintWholeFile(ViewerSession& v);
void PrintPage(ViewerSession& v);
