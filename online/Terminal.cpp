// The terminal on the service: the connect handshake and the loop that shows,
// captures and answers what arrives and sends what the pilot types.
#include "online/AutoLogon.h"
#include "online/CaptureLog.h"
#include "online/InstallationId.h"
#include "online/Macros.h"
#include "online/Modem.h"
#include "online/Online.h"
#include "online/SerialPort.h"
#include "platform/Console.h"
#include "platform/Frontend.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "platform/SerialKit.h"
#include "startup/Config.h"
#include "startup/HelpViewer.h"
#include "startup/StartupState.h"
#include "toolkit/TextUtil.h"
#include "toolkit/Windows.h"

bool CaptureOn = true;
NameSavedMapCall NameSavedMapHook = nullptr;

namespace {

constexpr uint8_t Enq = 5, Ack = 6, EscKey = 27;
constexpr int MaxTries = 40;       // attempts after the first
constexpr int ReplyCycles = 50;    // reads after each attempt
constexpr int FollowUpReads = 180; // the service's words after its ACK
constexpr int LastReads = 1000;    // what still arrives after carrier loss or Esc
constexpr int NoFurtherTries = 400;
constexpr int LookEvery = 64;   // characters between looks at the clock in a flood
constexpr int KeysEvery = 4096; // and between looks at the keyboard

bool AckWhileSending = false;

void WaitHundredths(int32_t duration) {
  bool escaped = false;
  Wait(duration, 0, escaped);
  if (escaped) AbortFlag = true;
}

bool NoCarrier() {
  return RxTicker.Text.find("NO CARRIER\r") != std::string::npos;
}

// The text window of the terminal again, cursor and colours as they are.
void TerminalWindow() {
  const int x = WhereX(), y = WhereY();
  const ConsoleState& c = Console();
  const int screenX = c.WinLeft + x - 1, screenY = c.WinTop + y - 1;
  Window(1, 2, 80, 23);
  GotoXY(screenX, screenY - 1);
}

void TogglePrinter() {
  Config.PrintAll = Config.PrintAll != 0 ? 0 : 1;
  const uint8_t attr = Console().TextAttr;
  TextColor(Palette[Black]);
  TextBackground(Palette[White]);
  PutText(75, 25, Config.PrintAll != 0 ? "ON " : "OFF");
  Console().TextAttr = attr;
}

void Help() {
  const uint8_t attr = Console().TextAttr;
  const int x = WhereX(), y = WhereY();
  ShowHelpMenu();
  Window(1, 2, 80, 23);
  Console().TextAttr = attr;
  GotoXY(x, y);
}

void CaptureFailed() {
  const int x = WhereX(), y = WhereY();
  const uint8_t attr = Console().TextAttr;
  ErrorBox("Disk Write Error, Capture Off", 1, 1000, ProgramStack);
  CaptureOn = false;
  // The box gave the whole screen back: the session goes on in its window.
  Window(1, 2, 80, 23);
  Console().TextAttr = attr;
  GotoXY(x, y);
}

// One key from the pilot; true when it ends the terminal.
bool HandleKey() {
  const uint8_t key = ReadKey();
  if (key == EscKey) return true;
  if (key != 0) {
    SendChar(Config.ComPort, key, false);
    TerminalWindow();
    return false;
  }
  const uint8_t scan = ReadKey();
  if (scan == Scan::F7) {
    TogglePrinter();
  } else if (scan == Scan::F1) {
    Help();
  } else {
    SendMacro(scan);
    TerminalWindow();
  }
  return false;
}

} // namespace

std::string HandshakeMessage(const std::string& id, bool graphics) {
  std::string text = Trim(id);
  if (text.size() >= 3) text[2] = graphics ? 'D' : 'C';
  return std::string(1, static_cast<char>(Enq)) + text;
}

bool ConnectHandshake() {
  bool result = false;
  int tries = 0;
  WriteLn("Attempting to Connect with DTC Duat");
  for (int n = 0; n < 100 && !AbortFlag; ++n)
    WaitHundredths(10);
  if (Config.LocalEcho != 0) {
    TermCursorX = static_cast<uint16_t>(WhereX());
    TermCursorY = static_cast<uint16_t>(WhereY());
  }
  int32_t pace = 5;
  MapMode = Config.Graphics != 0;
  const std::string message = HandshakeMessage(InstallationId(), MapMode);
  do {
    Write("*");
    if (tries > 2) pace = 15;
    // A service that answers at once has its ACK read by the sender's own
    // drain: it counts as well.
    AckWhileSending = false;
    ReceiveWatcher = [](uint8_t ch) {
      if (ch == Ack) AckWhileSending = true;
    };
    SendModemString(Config.ComPort, message, true, pace);
    ReceiveWatcher = nullptr;
    if (AckWhileSending) result = true;
    WaitHundredths(pace);
    for (int cycle = 0; cycle < ReplyCycles && !result; ++cycle) {
      uint8_t ch = 0;
      LastStatus = ReceiveChar(Config.ComPort, ch);
      if (LastStatus == 0 && ch == Ack) {
        result = true;
        break;
      }
      if (AbortFlag) return result;
      if (NoCarrier()) tries = NoFurtherTries;
      WaitHundredths(pace - 4);
    }
    ++tries;
  } while (!result && tries <= MaxTries && !AbortFlag);
  WriteLn();
  if (!AbortFlag) {
    for (int n = 0; n < FollowUpReads; ++n) {
      uint8_t ch = 0;
      LastStatus = ReceiveChar(Config.ComPort, ch);
      if (LastStatus == 0 && ch == Ack) break;
    }
  }
  return result;
}

void RunTerminal() {
  CaptureOn = true;
  FlushKeys();
  if (!ConnectHandshake()) {
    ErrorBox("Bad Connection - Please Try Again", 1, 1000, ProgramStack);
    return;
  }
  if (AbortFlag) return;
  DrawStatusLine(true, false);
  CursorOn(true);
  EchoReceived = true;
  AutoLogonActive = true;
  DecodedWxPending = true;
  ResetCaptureLine();
  MapReady = false;

  bool quit = false;
  int sinceLook = 0;
  // The RX ticker may hold the modem's NO CARRIER, not yet looked for. It is
  // looked for after each character taken one by one; a run (which has no
  // carriage return) waits for that after anything else that may have read
  // the line: the decoded-weather keys' sender, or whatever a key ran.
  bool lookForNoCarrier = true;
  char run[1024];
  int sinceKeys = 0;
  // Text keeps coming: the screen follows in batches, the clock looked at
  // when the queue runs dry or every so many characters. A line that never
  // pauses does not hold the keys back: they are looked at now and then.
  auto followText = [&](int count) {
    sinceLook += count;
    if (sinceLook >= LookEvery || KitInputCount(Config.ComPort) == 0) {
      sinceLook = 0;
      PresentScreenIfDue();
    }
    sinceKeys += count;
    if (sinceKeys >= KeysEvery) {
      sinceKeys = 0;
      if (KeyPressed()) {
        quit = HandleKey() || quit;
        lookForNoCarrier = true;
      }
    }
  };
  do {
    // Plain text in a flood is taken a run at a time; all else, and the
    // characters the auto-logon waits for, one by one below.
    if (!lookForNoCarrier && !AbortFlag) {
      const size_t n = ReceivePlainRun(Config.ComPort, run, sizeof run, AutoLogonWatches);
      if (n > 0) {
        LastStatus = 0;
        if (CaptureOn) CapturePlain(std::string_view(run, n));
        followText(static_cast<int>(n));
        continue;
      }
    }
    uint8_t ch = 0;
    LastStatus = ReceiveChar(Config.ComPort, ch);
    if (MapReady) {
      if (NameSavedMapHook) NameSavedMapHook();
      MapReady = false;
    }
    if (LastStatus == 0 && ch != 0) {
      if (IsPrintable(ch) && CaptureOn && !CaptureChar(static_cast<char>(ch))) CaptureFailed();
      if (NoCarrier() || AbortFlag) {
        for (int n = 0; n < LastReads; ++n) {
          WaitHundredths(0);
          uint8_t rest = 0;
          ReceiveChar(Config.ComPort, rest);
        }
        quit = true;
      }
      lookForNoCarrier = AutoLogonStep();
    }
    if (LastStatus == 0) {
      followText(1);
      continue;
    }
    // The text has paused: the log's lines go to the disk.
    if (CaptureOn && !FlushCapture()) CaptureFailed();
    if (KeyPressed()) {
      quit = HandleKey();
      lookForNoCarrier = true;
    } else {
      Idle();
    }
  } while (!quit);
}
