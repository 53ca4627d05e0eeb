/*
 * Drives the modem through the serial port. SendModemString sends command strings with pauses,
 * carriage returns and decimal codes, and WaitForReply polls the received ticker text for a reply.
 * InitModem makes up to three attempts to initialise. DialService opens the port, initialises if
 * needed, dials, and waits for a connect reply whose speed may reopen the port. It then runs the
 * terminal through RunTerminalCall, records history and hangs up. AbortFlag is shared: Esc during
 * any wait sets it, and each later step checks it. ModemReady keeps a successful initialisation so
 * that dialling can skip it.
 */
#include "online/Modem.h"

#include <string>

#include "online/CaptureLog.h"
#include "online/Online.h"
#include "online/SerialPort.h"
#include "platform/Ascii.h"
#include "platform/Console.h"
#include "platform/Keyboard.h"
#include "startup/Config.h"
#include "startup/Screens.h"
#include "startup/StartupState.h"
#include "toolkit/TextUtil.h"
#include "toolkit/Windows.h"

bool ModemReady = false;
OnlineSessionCall RunTerminalCall = nullptr;

namespace {

// A byte is retried while the output is full; after ten tries the loop moves on.
constexpr int WriteAttempts = 10;
// A pause is ten cycles of a wait and a drain. Each wait lasts what one
// tick of the PC's clock did, so that a pause is about half a second on any
// clock (a modem's guard time around +++ needs it).
constexpr int PauseCycles = 10;
constexpr int32_t PauseCycleWait = 5;
// With the one-hundredth wait of each WaitForReply cycle, at least two seconds; with the
// two-hundredths wait of each AwaitConnection cycle, ConnectCycles comes to at least 80 seconds.
constexpr int ReplyCycles = 200;
constexpr int ConnectCycles = 4000;
constexpr int32_t ModemPace = 5;
// The status area at the right of screen row 24.
constexpr uint16_t StatusCol = 68, StatusRow = 24;

// An Esc during the wait sets the shared AbortFlag, which ends the loops that check it.
void WaitHundredths(int32_t duration) {
  bool escaped = false;
  Wait(duration, 0, escaped);
  if (escaped) AbortFlag = true;
}

// Reads what has arrived. A line that never stops sending does not hold the
// program here: one queue's worth per drain.
void Drain(uint16_t port) {
  uint8_t ch = 0;
  for (int n = 0; n < KitQueueBytes && ReceiveChar(port, ch) == KitStatus::Done; ++n) {
  }
}

void ShowStatus(std::string_view text) {
  const uint8_t saved = Console().TextAttr;
  TextBackground(Palette[White]);
  TextColor(Palette[Red] | Blink);
  PutText(StatusCol, StatusRow, text);
  Console().TextAttr = saved;
}

void MoveTickers(uint16_t rxCol, uint16_t rxRow, uint16_t txCol, uint16_t txRow) {
  RxTicker.Col = rxCol;
  RxTicker.Row = rxRow;
  TxTicker.Col = txCol;
  TxTicker.Row = txRow;
}

void TickersHome() {
  MoveTickers(30, 24, 30, 25);
}

enum class InitResult { Ok, Failed, Abandoned };

// Stops early on OK or on an abort. The result is Failed whenever the third try ends without OK,
// even if Esc came during it; an abort on an earlier try is Abandoned, which shows no error box.
InitResult RunInitAttempts() {
  RxTicker.Text.clear();
  EchoReceived = false;
  bool ok = false;
  int made = 0;
  while (made < 3) {
    ++made;
    SendModemString(Config.ComPort, Config.ModemInit.Str(), false, ModemPace);
    ok = WaitForReply("OK");
    if (ok || AbortFlag) break;
  }
  if (ok && !AbortFlag) return InitResult::Ok;
  return !ok && made == 3 ? InitResult::Failed : InitResult::Abandoned;
}

// Begins with a pause and ends with a carriage return. The number is unscrambled, and prefix and
// suffix are trimmed.
std::string DialString() {
  return "~" + Config.DialCommand.Str() + Config.PulseTone.Str() + Trim(Config.DialPrefix.Str()) +
         UnscrambleText(Config.ServiceNumber.Str()) + Trim(Config.DialSuffix.Str()) + "!";
}

// The replies are searched anywhere in the received text and must end with their carriage return.
bool EndsDial(const std::string& text) {
  for (const char* reply : {"NO CARRIER\r", "BUSY\r", "NO ANSWER\r"})
    if (text.find(reply) != std::string::npos) return true;
  return false;
}

// Waits for the connect reply, switching the port to the speed it names.
bool AwaitConnection() {
  bool connected = false;
  WaitHundredths(200);
  int cycle = 0;
  do {
    uint8_t ch = 0;
    LastStatus = ReceiveChar(Config.ComPort, ch);
    if (!connected) {
      const int32_t speed = ConnectReply(RxTicker.Text, Config.Baud);
      if (speed >= 0) {
        connected = true;
        if (speed != Config.Baud) {
          ClosePort(Config.ComPort);
          WaitHundredths(50);
          Config.Baud = static_cast<uint16_t>(speed);
          OpenPort(Config.ComPort, Config.Baud, Config.Parity, Config.DataBits, Config.StopBits);
          WaitHundredths(100);
        }
      }
    }
    ++cycle;
    WaitHundredths(2);
    if (!AbortFlag && EndsDial(RxTicker.Text)) AbortFlag = true;
  } while (!connected && cycle < ConnectCycles && !AbortFlag);
  return connected;
}

} // namespace

// Known speeds are tried from fastest, and a match counts only when a non-digit follows: "CONNECT
// 1200\r" gives 1200, but "CONNECT 12000\r" does not match 1200. A speed at the very end of the
// text waits for more text. Other speeds, such as "CONNECT 14400\r", and a bare "CONNECT\r" give
// currentBaud; anything else gives -1.
int32_t ConnectReply(std::string_view text, uint16_t currentBaud) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  static constexpr int32_t Speeds[] = {9600, 4800, 2400, 1200};
  for (int32_t speed : Speeds) {
    const std::string pattern = "CONNECT " + std::to_string(speed);
    for (size_t at = text.find(pattern); at != std::string_view::npos;
         at = text.find(pattern, at + 1)) {
      const size_t next = at + pattern.size();
      if (next < text.size() && !isDigit(text[next])) return speed;
    }
  }
  // Any other speed the modem reports, ended by something other than a digit.
  const std::string_view connect = "CONNECT ";
  for (size_t at = text.find(connect); at != std::string_view::npos;
       at = text.find(connect, at + 1)) {
    size_t i = at + connect.size();
    const size_t first = i;
    while (i < text.size() && isDigit(text[i]))
      ++i;
    if (i > first && i < text.size()) return currentBaud;
  }
  if (text.find("CONNECT\r") != std::string_view::npos) return currentBaud;
  return -1;
}

// '~' or '`' pauses for ten waits of five hundredths, draining between them. '!' or '|' sends a
// carriage return. '^' sends the decimal code that follows it, and '^' with no digits sends 0. Any
// other character is written and shown on the TX ticker, as '*' when masked. After every item the
// pace wait and a drain follow.
void SendModemString(uint16_t port, std::string_view text, bool masked, int32_t pace) {
  size_t i = 0;
  while (i < text.size()) {
    Drain(port);
    const char c = text[i++];
    if (c == '~' || c == '`') {
      for (int n = 0; n < PauseCycles; ++n) {
        WaitHundredths(PauseCycleWait);
        Drain(port);
      }
    } else if (c == '!' || c == '|') {
      SendChar(port, Ascii::Cr, false);
    } else if (c == '^') {
      unsigned code = 0;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        code = (code * 10 + unsigned(text[i++] - '0')) % 256;
      SendChar(port, static_cast<uint8_t>(code), false);
    } else {
      const uint8_t ch = static_cast<uint8_t>(c);
      uint16_t status = KitStatus::OutputFull;
      for (int n = 0; n < WriteAttempts && status == KitStatus::OutputFull; ++n)
        status = KitWriteByte(port, ch);
      ShowTraffic('O', masked ? '*' : ch, false);
    }
    WaitHundredths(pace);
    Drain(port);
  }
}

// '|' in the expected text stands for a carriage return. The whole ticker text is searched, so
// text received before the call also matches, which is why RunInitAttempts clears it first. An
// extended key's second byte is read off, so it is never taken for Esc.
bool WaitForReply(std::string_view text) {
  std::string pattern(text);
  for (char& c : pattern)
    if (c == '|') c = static_cast<char>(Ascii::Cr);
  int cycle = 1;
  bool found = false;
  do {
    WaitHundredths(1);
    EchoReceived = Config.LocalEcho != 0;
    uint8_t ch = 0;
    LastStatus = ReceiveChar(Config.ComPort, ch);
    if (RxTicker.Text.find(pattern) != std::string::npos) found = true;
    ++cycle;
    if (KeyPressed()) {
      const uint8_t key = ReadKey();
      if (key == 0 && KeyPressed())
        ReadKey(); // the scan code of an extended key
      else if (key == Key::Esc)
        AbortFlag = true;
    }
  } while (!found && cycle <= ReplyCycles && !AbortFlag);
  return found;
}

// The tickers are moved into the window for the attempts and put back home afterwards; the error
// box is shown only for Failed.
void InitModem(int col, int row) {
  CursorOn(false);
  InitModemWindow.Left = static_cast<uint16_t>(col);
  InitModemWindow.Top = static_cast<uint16_t>(row);
  uint8_t skip = 0;
  OpenWindow(InitModemWindow, skip, ProgramStack);
  const uint8_t saved = Console().TextAttr;
  TextBackground(Palette[White]);
  TextColor(Palette[Red]);
  PutText(static_cast<uint16_t>(col + 1), static_cast<uint16_t>(row + 1), "RX:");
  TextColor(Palette[Green]);
  PutText(static_cast<uint16_t>(col + 1), static_cast<uint16_t>(row + 2), "TX:");
  Console().TextAttr = saved;
  MoveTickers(static_cast<uint16_t>(col + 5), static_cast<uint16_t>(row + 1),
              static_cast<uint16_t>(col + 5), static_cast<uint16_t>(row + 2));
  const InitResult result = RunInitAttempts();
  TickersHome();
  CloseWindow(InitModemWindow, ProgramStack);
  ModemReady = result == InitResult::Ok;
  if (result == InitResult::Failed) ErrorBox("Unable to Initialize Modem", 1, 1000, ProgramStack);
}

void DialService() {
  ClosePort(Config.ComPort);
  WaitHundredths(50);
  const uint16_t status =
      OpenPort(Config.ComPort, Config.Baud, Config.Parity, Config.DataBits, Config.StopBits);
  // PortNotOpen is accepted here the same as Done.
  if (status != KitStatus::Done && status != KitStatus::PortNotOpen) {
    ErrorBox("Unable to Open Com Port Selected", 1, 1000, ProgramStack);
    ModemReady = false;
    AbortFlag = true;
  }
  if (AbortFlag) return;

  ShowStatus("INIT MODEM");
  EchoReceived = false;
  if (!ModemReady) {
    const InitResult result = RunInitAttempts();
    TickersHome();
    ModemReady = result == InitResult::Ok;
    if (!ModemReady) {
      if (result == InitResult::Failed) {
        const uint8_t saved = Console().TextAttr;
        TextBackground(Palette[Blue]);
        TextColor(Palette[Yellow]);
        PutText(1, 5, "Unable to Initialize Modem.");
        PutText(1, 6, "Please check Communication Parameters (Option #4 on Main Menu).");
        Console().TextAttr = saved;
        WaitHundredths(100);
        Beep();
      }
      AbortFlag = true;
    }
  }

  if (!AbortFlag) {
    ShowStatus("Dialing   ");
    SendModemString(Config.ComPort, DialString(), false, ModemPace);
    WaitHundredths(200);
  }

  bool connected = false;
  if (!AbortFlag) connected = AwaitConnection();

  // The terminal runs only after a connection without abort; the history line is added when the
  // terminal returns.
  if (connected && !AbortFlag) {
    WaitHundredths(100);
    DrawStatusLine(false, false);
    if (RunTerminalCall) RunTerminalCall();
    AppendHistory();
    CursorOn(false);
  }

  // The hangup string goes out on every path that got past the port check, connected or not.
  ShowStatus("HANGING UP");
  EchoReceived = false;
  SendModemString(Config.ComPort, Config.ModemHangup.Str(), false, ModemPace);

  // The full-screen window and the saved text attribute are restored for the menus.
  Window(1, 1, 80, 25);
  Console().TextAttr = SavedTextAttr;
}
