#include "online/AutoLogon.h"

#include <string_view>

#include "online/Modem.h"
#include "online/SerialPort.h"
#include "platform/Console.h"
#include "startup/Config.h"
#include "toolkit/TextUtil.h"

bool AutoLogonActive = true;
bool DecodedWxPending = true;

namespace {

constexpr int32_t KeysPace = 5;

// The last characters received are exactly the prompt, case and all.
bool ReceivedEndsWith(std::string_view prompt) {
  const std::string& text = RxTicker.Text;
  return text.size() >= prompt.size() &&
         text.compare(text.size() - prompt.size(), prompt.size(), prompt) == 0;
}

std::string Secret(const auto& field) {
  return Trim(UnscrambleText(field.Str()));
}

// Sends the answer with its carriage return when the prompt has just come.
bool Answer(std::string_view prompt, const std::string& answer, bool masked) {
  if (answer.empty() || !ReceivedEndsWith(prompt)) return false;
  SendString(Config.ComPort, answer + "\r", false, masked);
  return true;
}

} // namespace

std::string DecodedWxKeys(const std::string& tailNumber) {
  return "1!~" + tailNumber + "!~~" + "M~~";
}

void AutoLogonStep() {
  if (AutoLogonActive && Config.AutoLogon != 0) {
    if (Answer("Access Code..", Secret(Config.AccessCode), true) ||
        Answer("Password..", Secret(Config.Password), true) ||
        Answer("ters per Line..", Trim(Config.ScreenWidth.Str()), false) ||
        Answer("ines per Page..", Trim(Config.LinesPerPage.Str()), false)) {
    } else if (ReceivedEndsWith("MAIN MENU")) {
      AutoLogonActive = false;
    }
  }
  if (Config.AutoLogon != 0 && !AutoLogonActive && DecodedWxPending && Config.DecodedWx != 0) {
    EchoReceived = false;
    SendModemString(Config.ComPort, DecodedWxKeys(Secret(Config.TailNumber)), false, KeysPace);
    EchoReceived = true;
    ClrScr();
    TermCursorX = 1;
    TermCursorY = 1;
    // a carriage return that makes the service show its menu again
    SendModemString(Config.ComPort, "!", false, KeysPace);
    DecodedWxPending = false;
  }
}
