// Printing the viewed file or the page shown.
#include <algorithm>
#include <string>

#include "platform/Ascii.h"
#include "platform/Frontend.h"
#include "toolkit/Viewer.h"
#include "toolkit/ViewerCore.h"

namespace {
// Lines as a DOS text file gives them: CR LF, LF or CR end one, Ctrl-Z ends
// the file; a line keeps its first 255 characters and the rest is skipped.
class TextLines {
public:
  explicit TextLines(ViewerSession& v) : v_(v), left_(v.S->LastPos + 1) {}

  bool Next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
      if (at_ == end_ && !Fill()) return any;
      // Plain characters up to the next control byte go in one piece.
      size_t run = at_;
      while (run < end_ && v_.Block[run] != Ascii::CtrlZ && v_.Block[run] != Ascii::Lf &&
             v_.Block[run] != Ascii::Cr)
        ++run;
      if (run > at_) {
        any = true;
        const size_t room = line.size() < 255 ? 255 - line.size() : 0;
        line.append(reinterpret_cast<const char*>(v_.Block + at_), std::min(room, run - at_));
        at_ = run;
        continue;
      }
      const uint8_t c = v_.Block[at_++];
      if (c == Ascii::CtrlZ) {
        done_ = true;
        return any;
      }
      if (c == Ascii::Cr) {
        if (at_ == end_) Fill();
        if (at_ < end_ && v_.Block[at_] == Ascii::Lf) ++at_;
      }
      return true;
    }
  }

private:
  bool Fill() {
    at_ = end_ = 0;
    if (done_ || left_ <= 0) return false;
    const auto want = static_cast<size_t>(std::min(left_, ViewerBlockSize));
    int error = 0;
    end_ = v_.File.ReadBlock(v_.Block, want, &error);
    ++ViewerStats().BlockReads;
    ViewerStats().BytesRead += end_;
    left_ -= static_cast<int64_t>(end_);
    if (end_ == 0) done_ = true;
    return end_ > 0;
  }

  ViewerSession& v_;
  int64_t left_;
  size_t at_ = 0, end_ = 0;
  bool done_ = false;
};
} // namespace

void PrintWholeFile(ViewerSession& v) {
  ViewerFileState& s = *v.S;
  ShowNotice(v, "PRINTING");
  const int64_t topLine = s.TopLine;
  // The whole file is read again through the handle already open, so a file
  // removed meanwhile still prints.
  v.BlockStart = v.BlockEnd = 0;
  if (v.File.Seek(0) == 0) {
    TextLines lines(v);
    std::string line;
    s.TopLine = 0;
    while (lines.Next(line)) {
      // A printer that fails stops the printout; the viewer carries on.
      if (v.Printer->WriteLine(line) != 0) break;
      ++s.TopLine;
      const int before = v.BarPos;
      DrawScrollBar(v);
      if (v.BarPos != before) PresentScreen();
    }
  }
  v.Printer->EndPrintout();
  v.BlockStart = v.BlockEnd = 0;
  s.TopLine = topLine;
}

void PrintPage(ViewerSession& v) {
  ShowNotice(v, "PRINTING");
  ShowPage(v, true);
}
