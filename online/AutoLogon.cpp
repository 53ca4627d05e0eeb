/*
 * Answers the service's logon prompts by matching the end of the received text, then sends the
 * decoded-weather keystrokes once. AutoLogonWatches is a cheap check on each received character,
 * so that AutoLogonStep runs only after a prompt's last character or while the keystrokes are due.
 * Each step sends at most one answer, trying access code, password, width and page in that order.
 * When the main menu arrives and nothing was answered, watching stops. In that same step the
 * keystrokes can follow, and the screen is then cleared.
 */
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

// Passed to SendModemString as its pace, the wait in hundredths of a second after each character.
constexpr int32_t KeysPace = 5;

// Only the endings of the prompts are matched, so any text before them on the line does not
// matter.
constexpr std::string_view AccessPrompt = "Access Code..", PasswordPrompt = "Password..",
                           WidthPrompt = "ters per Line..", PagePrompt = "ines per Page..",
                           MenuPrompt = "MAIN MENU";
constexpr std::string_view Prompts[] = {AccessPrompt, PasswordPrompt, WidthPrompt, PagePrompt,
                                        MenuPrompt};

// The last characters received are exactly the prompt, case and all.
bool ReceivedEndsWith(std::string_view prompt) {
  const std::string& text = RxTicker.Text;
  return text.size() >= prompt.size() &&
         text.compare(text.size() - prompt.size(), prompt.size(), prompt) == 0;
}

// The access code, password and tail number are stored scrambled; they are unscrambled and then
// trimmed.
std::string Secret(const auto& field) {
  return Trim(UnscrambleText(field.Str()));
}

std::string AccessCodeAnswer() {
  return Secret(Config.AccessCode);
}
std::string PasswordAnswer() {
  return Secret(Config.Password);
}
std::string WidthAnswer() {
  return Trim(Config.ScreenWidth.Str());
}
std::string PageAnswer() {
  return Trim(Config.LinesPerPage.Str());
}

// Sends the answer with its carriage return when the prompt has just come.
// The answer is looked up only then: the secrets are not unscrambled for
// every character of a briefing.
bool Answer(std::string_view prompt, std::string (*answerOf)(), bool masked) {
  if (!ReceivedEndsWith(prompt)) return false;
  const std::string answer = answerOf();
  // An empty setting sends nothing and returns false, so AutoLogonStep goes on to try the next
  // prompt.
  if (answer.empty()) return false;
  SendString(Config.ComPort, answer + "\r", false, masked);
  return true;
}

} // namespace

std::string DecodedWxKeys(const std::string& tailNumber) {
  // In SendModemString's language '~' pauses about half a second and '!' sends a carriage return.
  // For tail N123 this sends 1, CR, a pause, N123, CR, two pauses, M and two pauses.
  return "1!~" + tailNumber + "!~~" + "M~~";
}

bool AutoLogonWatches(uint8_t ch) {
  if (Config.AutoLogon == 0) return false;
  // After logon, every character qualifies for as long as the keystrokes are due and decoded
  // weather is on.
  if (!AutoLogonActive) return DecodedWxPending && Config.DecodedWx != 0;
  for (std::string_view prompt : Prompts)
    if (static_cast<uint8_t>(prompt.back()) == ch) return true;
  return false;
}

bool AutoLogonStep() {
  bool sent = false;
  if (AutoLogonActive && Config.AutoLogon != 0) {
    sent = Answer(AccessPrompt, AccessCodeAnswer, true) ||
           Answer(PasswordPrompt, PasswordAnswer, true) ||
           Answer(WidthPrompt, WidthAnswer, false) || Answer(PagePrompt, PageAnswer, false);
    // The menu ends watching only in a step that sent no answer.
    if (!sent && ReceivedEndsWith(MenuPrompt)) AutoLogonActive = false;
  }
  if (Config.AutoLogon != 0 && !AutoLogonActive && DecodedWxPending && Config.DecodedWx != 0) {
    // Echo is off only while the keystrokes go out; afterwards the screen is cleared and the
    // cursor put home before the final carriage return.
    EchoReceived = false;
    SendModemString(Config.ComPort, DecodedWxKeys(Secret(Config.TailNumber)), false, KeysPace);
    EchoReceived = true;
    ClrScr();
    TermCursorX = 1;
    TermCursorY = 1;
    // a carriage return that makes the service show its menu again
    SendModemString(Config.ComPort, "!", false, KeysPace);
    DecodedWxPending = false;
    sent = true;
  }
  return sent;
}
