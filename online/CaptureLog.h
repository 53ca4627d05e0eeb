#pragma once
// The session's capture log (every connected session as plain text, framed by
// a header and a footer) and the history file of connected sessions.
#include <string>
#include <string_view>

#include "platform/Dos.h"
#include "toolkit/Form.h"

// The open log, from OpenCaptureLog to CloseCaptureLog.
extern DosFile CaptureLog;
// The line being assembled from received characters: 80 columns, and the
// column (from 1) where the next character goes; it may count past 80.
extern std::string CaptureLine;
extern int CaptureColumn;

enum class LogOpenResult {
  Opened,    // header written, open for appending
  Cancelled, // Esc at the overwrite question: the log is untouched
  Failed,    // could not be created or its header not written; old text kept
};

// Opens the log named by LogFileName, asking whether an existing one is to be
// overwritten, and writes the session's header.
LogOpenResult OpenCaptureLog();
// Empties the capture line; called when the terminal starts.
void ResetCaptureLine();
// Adds one received character to the capture line; a line feed adds the
// line to the log (and writes it to the printer with Config.PrintAll). False
// when a write failed.
bool CaptureChar(char ch);
// The log's lines wait in memory while text keeps coming and go to the disk
// together: at CaptureHoldBytes, when the terminal runs out of received text
// (FlushCapture), and at close. False when the disk refused them.
constexpr size_t CaptureHoldBytes = 16384;
bool FlushCapture();
// Plain text (see IsPlainText) as CaptureChar takes it, a run at a time.
void CapturePlain(std::string_view text);
// Writes the footer and the end-of-file mark and closes the log. False when
// a write failed.
bool CloseCaptureLog();
// Adds the history line of a connected session to DUATREC.HIS.
void AppendHistory();

// Where text appended to a DOS text file starts: at the first Ctrl-Z in its
// last 128 bytes, else at its end.
uint64_t TextAppendPosition(DosFile& file);
// Opens an existing file for appending as DOS text files are appended.
int OpenForAppend(DosFile& file, std::string_view dosPath);

// The header and footer lines (76 characters each).
std::string CaptureHeader();
std::string CaptureFooter();

// The question asked when the log exists.
extern ChoiceSpec OverwriteChoice;
