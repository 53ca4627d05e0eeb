#include "online/Online.h"

#include <cstring>

#include "online/CaptureLog.h"
#include "online/Modem.h"
#include "platform/Console.h"
#include "platform/TextScreen.h"
#include "startup/Screens.h"
#include "startup/StartupState.h"
#include "toolkit/Windows.h"

namespace {

// The menu's screen, kept apart from the toolkit's buffer, which the help
// and the dialogs of the session use.
struct SavedMenuScreen {
  Cell Cells[ScreenRows][ScreenCols];
  uint8_t Attr = 0;
};

} // namespace

void GoOnline() {
  switch (OpenCaptureLog()) {
  case LogOpenResult::Cancelled:
    return;
  case LogOpenResult::Failed:
    // No session without its log; what the log held stays.
    ErrorBox("Unable to Write " + LogFileName, 1, 1000, ProgramStack);
    return;
  case LogOpenResult::Opened:
    break;
  }
  SavedMenuScreen saved;
  std::memcpy(saved.Cells, Screen().Cells, sizeof saved.Cells);
  saved.Attr = Console().TextAttr;

  ShowTitleScreen();
  RunTerminalCall = RunTerminal;
  DialService();
  CloseCaptureLog();

  FlushKeys();
  std::memcpy(Screen().Cells, saved.Cells, sizeof saved.Cells);
  Screen().Dirty = true;
  Console().TextAttr = saved.Attr;
  ActivateTopWindow(ProgramStack);
}
