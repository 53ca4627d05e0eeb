// The viewer's read buffer, its block for everything outside the buffer, the
// counting pass and the line scanning over both.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "platform/Ascii.h"
#include "platform/Frontend.h"
#include "toolkit/Viewer.h"
#include "toolkit/ViewerCore.h"

// A function-local static: one record shared by every viewer call until a reset replaces it.
ViewerStatsRecord& ViewerStats() {
  static ViewerStatsRecord stats;
  return stats;
}

namespace {
// LF is not a break. As a byte below 32 it is simply not shown.
bool IsBreak(uint8_t c) {
  return c == Ascii::Cr || c == Ascii::CtrlZ;
}

// A read came back short: the file is smaller than when it was counted.
// Nothing past what it still holds is shown from now on.
void NoteShortRead(ViewerSession& v, int64_t fileEnd) {
  // Changed makes Viewer.cpp recount the file. TextEnd drops to one less than the new end: a read
  // at 1000 that got 200 bytes caps TextEnd at 1199.
  v.Changed = true;
  v.TextEnd = std::min(v.TextEnd, std::max<int64_t>(0, fileEnd - 1));
}

// Returns 0 when there is nothing to read or the seek fails. The error code is not used; callers
// compare the count with what they wanted.
size_t ReadAt(ViewerSession& v, uint8_t* into, int64_t offset, int64_t want) {
  if (want <= 0 || v.File.Seek(static_cast<uint64_t>(offset)) != 0) return 0;
  int error = 0;
  const size_t got = v.File.ReadBlock(into, static_cast<size_t>(want), &error);
  ViewerStats().BytesRead += got;
  return got;
}

// Reads up to 256 KiB from `from`, never past TextEnd. BlockEnd is clamped again because
// NoteShortRead may have lowered TextEnd.
void LoadBlock(ViewerSession& v, int64_t from) {
  const int64_t want = std::min(ViewerBlockSize, v.TextEnd - from);
  const int64_t got = static_cast<int64_t>(ReadAt(v, v.Block, from, want));
  ++ViewerStats().BlockReads;
  if (got < want) NoteShortRead(v, from + got);
  v.BlockStart = from;
  v.BlockEnd = std::min(from + got, v.TextEnd);
}

// Half-open range: BufEnd itself is not in the buffer.
bool InBuffer(const ViewerSession& v, int64_t pos) {
  return pos >= v.S->BufStart && pos < v.BufEnd;
}

// Text bytes from pos on that are in memory; empty at the text's end.
std::span<const uint8_t> ForwardChunk(ViewerSession& v, int64_t pos) {
  // The buffer is tried first, then a block loaded to start at pos. The result is empty when even
  // a fresh load brings nothing.
  if (pos < 0 || pos >= v.TextEnd) return {};
  if (InBuffer(v, pos)) {
    // The buffer is filled through LastPos, one byte past the text, so its end is cut at TextEnd.
    const int64_t end = std::min(v.BufEnd, v.TextEnd);
    return {v.Buf + (pos - v.S->BufStart), static_cast<size_t>(end - pos)};
  }
  if (pos < v.BlockStart || pos >= v.BlockEnd) LoadBlock(v, pos);
  if (pos < v.BlockStart || pos >= v.BlockEnd) return {};
  return {v.Block + (pos - v.BlockStart), static_cast<size_t>(v.BlockEnd - pos)};
}

// Text bytes up to and including pos that are in memory.
std::span<const uint8_t> BackwardChunk(ViewerSession& v, int64_t pos) {
  if (pos < 0 || pos >= v.TextEnd) return {};
  if (InBuffer(v, pos)) return {v.Buf, static_cast<size_t>(pos - v.S->BufStart + 1)};
  // The block is loaded to end at pos, giving a backward scan as much as possible before it. At
  // pos 100000 it starts at 0.
  if (pos < v.BlockStart || pos >= v.BlockEnd)
    LoadBlock(v, std::max<int64_t>(0, pos + 1 - ViewerBlockSize));
  if (pos < v.BlockStart || pos >= v.BlockEnd) return {};
  return {v.Block, static_cast<size_t>(pos - v.BlockStart + 1)};
}

// -1 in either argument matches any value. Entries reaching past a shrunk TextEnd are ignored.
const ViewerLineSpan* FindSpan(const ViewerSession& v, int64_t start, int64_t brk) {
  for (int i = 0; i < v.SpansKept; ++i)
    if (const ViewerLineSpan& s = v.Spans[i]; s.Start >= 0 && s.Break <= v.TextEnd &&
                                              (start < 0 || s.Start == start) &&
                                              (brk < 0 || s.Break == brk))
      return &s;
  return nullptr;
}

// Lines that reach outside the buffer are remembered, so that a line of
// megabytes is walked once and not at every redraw.
void RememberSpan(ViewerSession& v, int64_t start, int64_t brk) {
  // A ring of 32 entries overwritten oldest first. SpansKept grows to 32 and stays there until
  // ForgetLongLines.
  if (InBuffer(v, start) && InBuffer(v, brk)) return;
  v.Spans[v.NextSpan] = ViewerLineSpan{start, brk};
  v.NextSpan = (v.NextSpan + 1) % static_cast<int>(std::size(v.Spans));
  v.SpansKept =
      std::max(v.SpansKept, v.NextSpan == 0 ? static_cast<int>(std::size(v.Spans)) : v.NextSpan);
}

// Ctrl-Z is searched only before the first CR, so whichever comes first wins: in "ab^Zc\r" the
// result is offset 2. Returns null when there is neither.
const uint8_t* FirstBreak(const uint8_t* d, size_t n) {
  const void* cr = std::memchr(d, Ascii::Cr, n);
  const size_t limit = cr ? static_cast<size_t>(static_cast<const uint8_t*>(cr) - d) : n;
  const void* eof = std::memchr(d, Ascii::CtrlZ, limit);
  return static_cast<const uint8_t*>(eof ? eof : cr);
}

// The last CR is found first, then any Ctrl-Z after it, so the later of the two is returned.
const uint8_t* LastBreak(const uint8_t* d, size_t n) {
  const void* cr = memrchr(d, Ascii::Cr, n);
  const size_t from = cr ? static_cast<size_t>(static_cast<const uint8_t*>(cr) - d) : 0;
  const void* eof = memrchr(d + from, Ascii::CtrlZ, n - from);
  return static_cast<const uint8_t*>(eof ? eof : cr);
}
} // namespace

// The block is dropped too, since its bytes belong to the file being shown.
void ForgetLongLines(ViewerSession& v) {
  for (ViewerLineSpan& s : v.Spans)
    s = ViewerLineSpan{};
  v.NextSpan = v.SpansKept = 0;
  v.BlockStart = v.BlockEnd = 0;
}

// The message sits on the bottom frame row, 15 columns left of the right edge, with the width
// counted as at most 200: Left 1 and W 78 give column 64.
void ReadViewerBuffer(ViewerSession& v, int64_t offset) {
  offset = std::max<int64_t>(0, offset);
  const int col = std::max<int>(0, v.Left + static_cast<int>(std::min<int64_t>(v.W, 200)) - 15);
  const int row = v.Top + v.H + 1;
  WriteOnFrame(col, row, " Reading Disk...");
  // Shown for as long as the read takes, not only if the screen is drawn then.
  PresentScreen();
  // Reads up to 8000 bytes through LastPos inclusive: with LastPos 9999 and offset 5000 it reads
  // 5000.
  const int64_t want = std::clamp<int64_t>(v.S->LastPos + 1 - offset, 0, ViewerBufSize);
  const int64_t got = static_cast<int64_t>(ReadAt(v, v.Buf, offset, want));
  ++ViewerStats().BufferReads;
  if (got < want) NoteShortRead(v, offset + got);
  v.S->BufStart = offset;
  v.BufEnd = offset + got;
  // Covers the 16-character message with 16 frame bytes.
  WriteOnFrame(col, row, std::string(16, '\xCD'));
}

// One pass over the whole file in big blocks: line breaks, the longest run
// between two carriage returns, and whether the text ends on a break.
void CountViewerFile(ViewerSession& v) {
  ViewerFileState& s = *v.S;
  const int64_t size = static_cast<int64_t>(v.File.Size());
  int64_t pos = 0, segStart = 0, crs = 0, subs = 0;
  uint64_t maxLen = 0;
  uint8_t last = 0, beforeLast = 0;
  // If the seek fails, the loop is skipped and the state is set as for an empty file.
  bool failed = v.File.Seek(0) != 0;
  while (!failed && pos < size) {
    const int64_t want = std::min(ViewerBlockSize, size - pos);
    int error = 0;
    const int64_t got = static_cast<int64_t>(v.File.ReadBlock(v.Block, want, &error));
    ++ViewerStats().BlockReads;
    ViewerStats().BytesRead += got;
    if (got <= 0) break;
    const uint8_t* d = v.Block;
    const uint8_t* end = d + got;
    for (const uint8_t* p = d;
         (p = static_cast<const uint8_t*>(std::memchr(p, Ascii::Cr, end - p))); ++p) {
      const int64_t at = pos + (p - d);
      // A segment runs from the byte after one CR to the next CR. With CRs at 10 and 25 its length
      // is 25 - 11 = 14.
      maxLen = std::max<uint64_t>(maxLen, at - segStart);
      segStart = at + 1;
      ++crs;
    }
    // Ctrl-Z breaks a line too; the file's last byte is not text.
    const int64_t textInBlock = std::min(got, size - 1 - pos);
    for (const uint8_t* p = d;
         textInBlock > 0 &&
         (p = static_cast<const uint8_t*>(std::memchr(p, Ascii::CtrlZ, d + textInBlock - p)));
         ++p)
      ++subs;
    // beforeLast carries over from the previous block when a block holds a single byte.
    beforeLast = got >= 2 ? d[got - 2] : last;
    last = d[got - 1];
    pos += got;
    // A short read ends the pass, and the counts cover only the bytes read.
    failed = got < want;
  }
  ForgetLongLines(v);
  maxLen = std::max<uint64_t>(maxLen, pos - segStart);
  s.LastPos = pos - 1;
  s.MaxLen = maxLen;
  v.TextEnd = std::max<int64_t>(0, pos - 1);
  // Every CR and Ctrl-Z counts, including a CR that is the file's last byte.
  s.LineCount = crs + subs + 1;
  // For "a\rb\r", crs is 2 and the final CR is dropped, giving 1 break; the byte before last is
  // 'b', so TextLines is 2. For "a\r\r" the text ends on a break and TextLines is 1.
  const int64_t textBreaks = crs - (pos > 0 && last == Ascii::Cr ? 1 : 0) + subs;
  const bool endsOnBreak = v.TextEnd > 0 && IsBreak(beforeLast);
  s.TextLines = textBreaks + 1 - (endsOnBreak ? 1 : 0);
  s.Scanned = true;
}

// Remembered spans are checked first. Otherwise chunks are scanned forward to the first CR or
// Ctrl-Z, and the scan stops at TextEnd when the chunks run out.
int64_t LineBreak(ViewerSession& v, int64_t start) {
  if (const ViewerLineSpan* span = FindSpan(v, start, -1)) return span->Break;
  int64_t pos = std::max<int64_t>(0, start);
  int64_t brk = v.TextEnd;
  for (;;) {
    std::span<const uint8_t> c = ForwardChunk(v, pos);
    if (c.empty()) {
      brk = std::min(pos, v.TextEnd);
      break;
    }
    if (const uint8_t* b = FirstBreak(c.data(), c.size())) {
      brk = pos + (b - c.data());
      break;
    }
    pos += static_cast<int64_t>(c.size());
  }
  RememberSpan(v, start, brk);
  return brk;
}

int64_t NextLineStart(ViewerSession& v, int64_t start) {
  const int64_t brk = LineBreak(v, start);
  // With TextEnd 10, a break at 9 leaves no next line and gives -1.
  return brk + 1 < v.TextEnd ? brk + 1 : -1;
}

// start - 1 is the break that ends the line before, so the backward search for the break before
// that line starts at start - 2. It finds 0 when no such break exists.
int64_t PrevLineStart(ViewerSession& v, int64_t start) {
  if (start <= 0) return -1;
  start = std::min(start, v.TextEnd);
  if (const ViewerLineSpan* span = FindSpan(v, -1, start - 1)) return span->Start;
  int64_t pos = start - 2;
  int64_t found = 0;
  while (pos >= 0) {
    std::span<const uint8_t> c = BackwardChunk(v, pos);
    if (c.empty()) break;
    if (const uint8_t* b = LastBreak(c.data(), c.size())) {
      // The chunk begins at pos - size + 1, and the line starts one byte after the break. In
      // "ab\rcd\rEF" with start 6 the result is 3.
      found = pos - static_cast<int64_t>(c.size()) + 1 + (b - c.data()) + 1;
      break;
    }
    pos -= static_cast<int64_t>(c.size());
  }
  RememberSpan(v, found, start - 1);
  return found;
}

int64_t LastLineStart(ViewerSession& v) {
  if (v.TextEnd <= 0) return 0;
  if (const ViewerLineSpan* span = FindSpan(v, -1, v.TextEnd)) return span->Start;
  return PrevLineStart(v, v.TextEnd);
}

// Bytes below 32 are skipped and not counted, so skip and want count shown characters. When one
// shown character lies past want, More is set and the rest of the line is not read.
ViewerLineText LineChars(ViewerSession& v, int64_t start, uint64_t skip, uint64_t want) {
  ViewerLineText line;
  // Every key redraws a page: the row's text grows in place.
  line.Text.reserve(static_cast<size_t>(std::min<uint64_t>(want, 256)));
  uint64_t index = 0;
  const int64_t brk = LineBreak(v, start);
  for (int64_t pos = start; pos < brk;) {
    std::span<const uint8_t> c = ForwardChunk(v, pos);
    if (c.empty()) break;
    const size_t n = static_cast<size_t>(std::min<int64_t>(c.size(), brk - pos));
    for (size_t i = 0; i < n; ++i) {
      if (c[i] < 32) continue;
      line.Any = true;
      if (index >= skip + want) {
        line.More = true;
        return line;
      }
      if (index >= skip) line.Text += static_cast<char>(c[i]);
      ++index;
    }
    pos += static_cast<int64_t>(n);
  }
  return line;
}

bool LineHolds(ViewerSession& v, int64_t start, std::string_view mark) {
  // An empty mark matches every line.
  if (mark.empty()) return true;
  // The line is searched in pieces, keeping the tail a mark could start in.
  std::string piece;
  const int64_t brk = LineBreak(v, start);
  for (int64_t pos = start; pos < brk;) {
    std::span<const uint8_t> c = ForwardChunk(v, pos);
    if (c.empty()) break;
    const size_t n = static_cast<size_t>(std::min<int64_t>(c.size(), brk - pos));
    size_t kept = piece.size();
    piece.resize(kept + n);
    for (size_t i = 0; i < n; ++i)
      if (c[i] >= 32) piece[kept++] = static_cast<char>(c[i]);
    piece.resize(kept);
    pos += static_cast<int64_t>(n);
    if (piece.find(mark) != std::string::npos) return true;
    // Keeps mark.size() - 1 characters, so a match split across two chunks is still found.
    if (piece.size() >= mark.size()) piece.erase(0, piece.size() - (mark.size() - 1));
  }
  return false;
}
