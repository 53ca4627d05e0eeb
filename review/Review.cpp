/*
 * Handles the main-menu review. It lays out the viewer window and decides whether the pilot's
 * decoder has to run. It then shows the decoded and encoded files side by side, with F5 switching
 * between them, or the log alone. Decoding is tried only when it is switched on in Config and the
 * log exists. A failed run, or a run that leaves no output file, ends the review with an error
 * box. A successful run gives both files a fresh stamp so the next review skips decoding.
 */
#include "review/Review.h"

#include "platform/Clock.h"
#include "platform/Dos.h"
#include "platform/Keyboard.h"
#include "startup/Config.h"
#include "startup/StartupState.h"
#include "toolkit/TextUtil.h"
#include "toolkit/Viewer.h"
#include "toolkit/Windows.h"

namespace {

constexpr uint8_t ViewLeft = 1, ViewTop = 2, ViewWidth = 78, ViewHeight = 17;
constexpr int32_t TenSeconds = 1000;

// Every field, the Footer included, is assigned again on each review, so the F5 text appended
// later never builds up across calls.
void SetUpViewerWindow() {
  WindowSpec& w = ViewerWindow;
  w.Left = ViewLeft;
  w.Top = ViewTop;
  w.Width = ViewWidth;
  w.Height = ViewHeight;
  w.FrameStyle = 3;
  w.Shadow = 0;
  w.Pattern = 0;
  w.Title = "Review DUAT Information";
  w.TitleAlign = 3;
  w.ExtraLines = 4;
  w.Lines[0] = " Use: Home=To Top    {\x18}=Up    PgUp=Page Up            F3=Next Session  ";
  w.Lines[1] = "      {\x1B} =Move Left           {\x1A} =Move Right         F4=Last Session  ";
  w.Lines[2] = "      End =To End    {\x19}=Down  PgDn=Page Down       F7/F8=Print All/Page";
  w.Footer = "Press {Esc} Key to Exit";
}

// Opening both files for writing and closing them again gives them the same
// fresh stamp, so the next review finds the decoded file current.
void TouchFiles(std::string_view logName) {
  const DosDate d = GetDate();
  const DosTime t = GetTime();
  const uint32_t now = PackDosTime(d.Year, d.Month, d.Day, t.Hour, t.Minute, t.Second);
  for (std::string_view name : {logName, DecodedFileName}) {
    DosFile f;
    if (f.Open(name, DosFile::ReadWrite) == 0) f.SetTime(now);
  }
}

void View(std::string_view first, std::string_view second, uint8_t swapKey,
          std::string_view firstTitle, std::string_view secondTitle) {
  ViewRequest r;
  r.FirstFile = first;
  r.SecondFile = second;
  r.Left = ViewLeft;
  r.Top = ViewTop;
  // The text is two columns narrower than the window: 76 of 78.
  r.TextWidth = ViewWidth - 2;
  r.PageHeight = ViewHeight;
  r.NextMarkKey = Scan::F3;
  r.PrevMarkKey = Scan::F4;
  r.SwapKey = swapKey;
  r.MarkText = SessionMark;
  r.Sideways = true;
  r.Printer = &PrinterFile;
  r.FirstTitle = firstTitle;
  r.SecondTitle = secondTitle;
  ViewReport(ProgramStack, r);
}

} // namespace

void ReviewLastSession() {
  SetUpViewerWindow();
  const bool logThere = FileExists(LogFileName);
  if (Config.UseDecoder != 0 && logThere) {
    if (DecodingNeeded(LogFileName)) {
      // The screen is saved around the run because the decoder may write over it.
      SaveScreen();
      const int rc = RunDecoder(Config.DecoderPath.Str(), Config.DecoderCommand.Str());
      RestoreScreen();
      // A nonzero DOS error from the run is shown as its message, and nothing is viewed.
      if (rc != 0) {
        ErrorBox(DecoderErrorText(rc), 1, TenSeconds, ProgramStack);
        return;
      }
      // A successful run does not prove the decoder wrote its file, so it is checked.
      if (!FileExists(DecodedFileName)) {
        ErrorBox("Decoder Output File not Found", 1, TenSeconds, ProgramStack);
        return;
      }
      // Only after a good decoding, so DecodingNeeded stays true after a failed one.
      TouchFiles(LogFileName);
    }
    ViewerWindow.Footer += " \xCD\xCD\xCD Press F5 to Toggle ENCODED/DECODED Weather";
    // The decoded file is shown first and the raw log second; F5 is the swap key.
    View(DecodedFileName, LogFileName, Scan::F5, " DECODED WEATHER FILE ",
         " ENCODED WEATHER FILE ");
  } else if (logThere) {
    // With no swap key and no titles, only the log is viewed.
    View(LogFileName, "", 0, "", "");
  } else {
    CursorOn(false);
    ErrorBox("Review File not Found", 1, TenSeconds, ProgramStack);
  }
}
