/*
 * Records an online session as plain text. OpenCaptureLog creates the log, or after a question
 * appends to it, then writes a header, closes and reopens it for appending. CaptureChar and
 * CapturePlain build an 80-column line from received text. A line feed moves the trimmed line into
 * a memory buffer, which FlushCapture writes once it reaches CaptureHoldBytes and whenever it is
 * called. CloseCaptureLog flushes the buffer and writes the footer and a Ctrl-Z. Appending to a
 * DOS text file starts at a Ctrl-Z found in its last 128 bytes, so the old end mark is written
 * over.
 */
#include "online/CaptureLog.h"

#include <algorithm>

#include "online/InstallationId.h"
#include "platform/Ascii.h"
#include "startup/Config.h"
#include "startup/StartupState.h"
#include "toolkit/TextUtil.h"

DosFile CaptureLog;
std::string CaptureLine(80, ' ');
int CaptureColumn = 1;
ChoiceSpec OverwriteChoice;

namespace {

// Lines captured and not yet written.
std::string CaptureHeld;

constexpr int CaptureWidth = 80;
constexpr char EndOfFile = Ascii::CtrlZ;
constexpr const char* HistoryFileName = "DUATREC.HIS";

// Rebuilt every time the question is asked, with Y as the default answer.
void FillOverwriteChoice() {
  ChoiceSpec& c = OverwriteChoice;
  c = ChoiceSpec();
  c.Window = {.Left = 15,
              .Top = 4,
              .Width = 40,
              .Height = 2,
              .FrameBack = Palette[Magenta],
              .Back = Palette[Blue],
              .Fore = Palette[Yellow],
              .Shadow = 1,
              .FrameStyle = 2,
              .Title = "Last DUAT Session Review File Exists!"};
  c.Question = "Do you want to overwrite it?";
  c.Hint = "Enter Y to Erase or N to Add.";
  c.Default = 'Y';
  OfferYesNo(c);
}

} // namespace

std::string CaptureHeader() {
  return std::string(21, '-') + " Access on: " + DateStr() + " @ " + TimeStr() + " " +
         std::string(21, '-');
}

std::string CaptureFooter() {
  return std::string(27, '-') + " End of DUAT Session. " + std::string(27, '-');
}

// Only the last 128 bytes are read. For a 300-byte file with Ctrl-Z at 290, from is 172, the mark
// sits at offset 118 of tail, and 290 is returned. A failed seek, or no Ctrl-Z among the bytes
// read, gives the file's size.
uint64_t TextAppendPosition(DosFile& file) {
  uint64_t size = file.Size();
  uint64_t from = size > 128 ? size - 128 : 0;
  char tail[128];
  if (file.Seek(from) != 0) return size;
  size_t got = file.ReadBlock(tail, static_cast<size_t>(size - from));
  const char* mark = std::find(tail, tail + got, EndOfFile);
  return mark == tail + got ? size : from + static_cast<uint64_t>(mark - tail);
}

int OpenForAppend(DosFile& file, std::string_view dosPath) {
  if (int e = file.Open(dosPath, DosFile::ReadWrite)) return e;
  // When the seek fails the file is closed, so it is never left open at the wrong position.
  if (int e = file.Seek(TextAppendPosition(file))) {
    file.Close();
    return e;
  }
  return 0;
}

LogOpenResult OpenCaptureLog() {
  // Any log still open is closed and held lines are dropped before the new session starts.
  CaptureLog.Close();
  CaptureHeld.clear();
  const std::string& name = LogFileName;
  bool exists = false;
  {
    DosFile probe;
    exists = probe.Open(name, DosFile::Read) == 0;
  }
  int error = 0;
  if (!exists) {
    error = CaptureLog.Open(name, DosFile::Write);
  } else {
    FillOverwriteChoice();
    // Any answer other than Y or N, such as Esc, cancels before anything is opened for writing.
    switch (AskChoice(OverwriteChoice, ProgramStack)) {
    case 'Y':
      error = CaptureLog.Open(name, DosFile::Write);
      break;
    case 'N':
      error = OpenForAppend(CaptureLog, name);
      // A blank line separates the new session from the earlier ones.
      if (error == 0) error = CaptureLog.WriteLine("");
      break;
    default:
      return LogOpenResult::Cancelled;
    }
  }
  if (error == 0) error = CaptureLog.WriteLine(CaptureHeader());
  if (error == 0) error = CaptureLog.Close();
  // Reopened so the header is on the disk before the dial; a log that cannot
  // be reopened is reported rather than created anew over its old sessions.
  if (error == 0) error = OpenForAppend(CaptureLog, name);
  // IoCode gets the error of the first step that failed, or 0.
  IoCode = static_cast<uint16_t>(error);
  if (error != 0) {
    CaptureLog.Close();
    return LogOpenResult::Failed;
  }
  return LogOpenResult::Opened;
}

void ResetCaptureLine() {
  CaptureLine.assign(CaptureWidth, ' ');
  CaptureColumn = 1;
}

// A backspace stops at column 1, and a carriage return goes back to column 1 without ending the
// line. Characters past column 80 are not stored but still move the column. On a line feed the
// printer line is written even if the flush failed; ok is false if either write failed.
bool CaptureChar(char ch) {
  switch (ch) {
  case '\b':
    CaptureColumn = std::max(1, CaptureColumn - 1);
    return true;
  case '\r':
    CaptureColumn = 1;
    return true;
  case '\n': {
    std::string line = TrimRight(CaptureLine);
    CaptureHeld += line;
    CaptureHeld += "\r\n";
    bool ok = CaptureHeld.size() < CaptureHoldBytes || FlushCapture();
    if (Config.PrintAll != 0) ok = PrinterFile.WriteLine(line) == 0 && ok;
    ResetCaptureLine();
    return ok;
  }
  default:
    if (CaptureColumn <= CaptureWidth) CaptureLine[static_cast<size_t>(CaptureColumn - 1)] = ch;
    ++CaptureColumn;
    return true;
  }
}

// Only the part that fits by column 80 is stored, but the column moves by the full length: at
// column 78, "ABCDE" stores "ABC" in columns 78 to 80 and leaves the column at 83.
void CapturePlain(std::string_view text) {
  const size_t column = static_cast<size_t>(CaptureColumn - 1);
  if (column < CaptureWidth) {
    const size_t n = std::min(text.size(), CaptureWidth - column);
    CaptureLine.replace(column, n, text.data(), n);
  }
  CaptureColumn += static_cast<int>(text.size());
}

bool FlushCapture() {
  if (CaptureHeld.empty()) return true;
  const bool ok = CaptureLog.WriteText(CaptureHeld) == 0;
  // Held text is dropped even when the write failed.
  CaptureHeld.clear();
  return ok;
}

// Returns false when no log is open. Every later step runs even after one fails, and ok records
// any failure; the printout is ended in every case once a log was open.
bool CloseCaptureLog() {
  if (!CaptureLog.IsOpen()) return false;
  bool ok = FlushCapture();
  ok = CaptureLog.WriteLine(CaptureFooter()) == 0 && ok;
  ok = CaptureLog.WriteText(std::string(1, EndOfFile)) == 0 && ok;
  ok = CaptureLog.Close() == 0 && ok;
  // A queued printer prints the session's echoed lines as one job.
  PrinterFile.EndPrintout();
  return ok;
}

// Appends to the history file, or creates it when it cannot be opened for appending. The line
// holds five characters of the id from index 3, then the date and the time. Write errors are
// ignored.
void AppendHistory() {
  DosFile history;
  if (OpenForAppend(history, HistoryFileName) != 0 &&
      history.Open(HistoryFileName, DosFile::Write) != 0)
    return;
  std::string id = InstallationId();
  history.WriteLine(id.substr(std::min<size_t>(3, id.size()), 5) + " " + DateStr() + " " +
                    TimeStr());
  history.Close();
}
