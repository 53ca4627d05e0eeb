// The error box and the program-message box on the bottom rows.
#include <algorithm>
#include <string>

#include "platform/Clock.h"

#include "platform/Console.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "toolkit/Windows.h"

namespace {

enum class BoxKind { Error, Message };

// Cursor, text attribute and break checking are saved and restored around the box, with break
// checking off while it shows.
void ShowBox(BoxKind kind, std::string_view text, uint8_t beep, int32_t timeout,
             WindowStack& stack) {
  const int x = WhereX(), y = WhereY();
  const uint8_t attr = Console().TextAttr;
  const bool checkBreak = Console().CheckBreak;
  Console().CheckBreak = false;

  const WindowSpec& w = kind == BoxKind::Error ? ErrorWindow : MessageWindow;
  OpenWindow(w, 0, stack);

  const std::string shown = std::string(text) + " - Press any key to Continue";
  // Centres the line: in a width of 60 a 40-character line starts at (62-40)/2-1 = 10, never left
  // of column 1.
  int col = (w.Width + 2 - static_cast<int>(shown.size())) / 2 - 1;
  if (col < 1) col = 1;
  GotoXY(col, 1);
  Write(shown);

  if (beep == 1) Beep();
  // Keys typed before the box appears are thrown away, so they cannot dismiss it.
  FlushKeys();

  if (kind == BoxKind::Error) {
    const int32_t start = TimeStamp();
    // Timeout counts hundredths, as TimeStamp does; 0 waits only for a key. The idle wait sleeps
    // to a deadline (timeout+1)*10 ms ahead and, once that has passed, in 10 ms naps.
    const int64_t wake =
        timeout != 0 ? MonotonicMs() + (static_cast<int64_t>(timeout) + 1) * 10 : NoDeadline;
    for (;;) {
      if (KeyPressed()) {
        FlushKeys();
        break;
      }
      if (timeout != 0 && TimeStamp() > start + timeout) break;
      IdleUntil(wake == NoDeadline ? wake : std::max(wake, MonotonicMs() + 10));
    }
  } else {
    // The message box waits for exactly one key, with no timeout.
    ReadKey();
    FlushKeys();
  }

  CloseWindow(w, stack);
  GotoXY(x, y);
  Console().TextAttr = attr;
  Console().CheckBreak = checkBreak;
}

} // namespace

void ErrorBox(std::string_view text, uint8_t beep, int32_t timeout, WindowStack& stack) {
  ShowBox(BoxKind::Error, text, beep, timeout, stack);
}

void MessageBox(std::string_view text, uint8_t beep, WindowStack& stack) {
  ShowBox(BoxKind::Message, text, beep, 0, stack);
}
