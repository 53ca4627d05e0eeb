/*
 * Tests the modem layer on a fake serial line on port 1. SendModemString turns command strings and
 * their marks into bytes, WaitForReply looks for a pattern in the RX ticker, InitModem makes up to
 * three attempts with the initialisation string, and ConnectReply reads a speed from a CONNECT
 * answer. DialService ties these together: it initialises the modem when it is not ready, dials,
 * calls RunTerminalCall on a connect and sends the hang-up string after a dial attempt.
 * MonotonicMs is compared exactly, so the waits in these tests add up to fixed times.
 */
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "online/Modem.h"
#include "online/SerialPort.h"
#include "platform/Console.h"
#include "platform/FakeLine.h"
#include "platform/Keyboard.h"
#include "platform/SerialKit.h"
#include "startup/Screens.h"

namespace {

// RunTerminalCall points here during the tests, so a connect shows up as a count and starts no
// terminal session.
int TerminalRuns = 0;
void CountTerminal() {
  ++TerminalRuns;
}

class ModemTest : public OnlineTest {
protected:
  void SetUp() override {
    OnlineTest::SetUp();
    InitSerialLayer();
    ModemReady = false;
    TerminalRuns = 0;
    RunTerminalCall = CountTerminal;
    // The pop-up window is rebuilt for every test, at the place InitModemPopUpAndTickers checks.
    InitModemWindow = WindowSpec{};
    InitModemWindow.Left = 20;
    InitModemWindow.Top = 15;
    InitModemWindow.Width = 31;
    InitModemWindow.Height = 2;
    InitModemWindow.Title = "Initializing Modem";
    InitModemWindow.FrameBack = InitModemWindow.Back = Palette[White];
    InitModemWindow.Fore = Palette[Black];
    // Tests may replace Line with a fresh line on port 1 when they need an empty Sent or Applied.
    Line = &AttachFakeLine(1);
  }
  void TearDown() override {
    // The hook is cleared and the kit is reset, so the next test starts without an open port or an
    // attached line.
    RunTerminalCall = nullptr;
    ResetKit();
    OnlineTest::TearDown();
  }

  // The modem's answer to each command line it is sent (up to a carriage
  // return); "+++" and the pauses are no line of their own.
  void Modem(std::function<std::string(const std::string&)> reply) {
    // Bytes collect into a command until each CR, and the reply is fed back on the line at that
    // moment. Bytes without a CR wait for the next command.
    Line->OnSent = [reply, command = std::string()](FakeLine& line,
                                                    std::string_view bytes) mutable {
      for (char c : bytes) {
        if (c != '\r') {
          command += c;
          continue;
        }
        line.Feed(reply(command));
        command.clear();
      }
    };
  }
  // OK to every command, the given reply to a dial.
  void DialAnswer(const std::string& reply) {
    Modem([reply](const std::string& command) {
      // Only a dial gets the given reply; every other command gets OK.
      return command.find("ATD") != std::string::npos ? reply : std::string("\r\nOK\r\n");
    });
  }
  void OpenLine() { ASSERT_EQ(OpenPort(1, Config.Baud, 'N', 8, 1), KitStatus::Done); }
  static int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // The search restarts one character past each hit, so overlapping matches are counted too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  }
  // Every distinct text of the status area (screen row 24, columns 69..78)
  // seen while the program waited.
  void WatchStatusArea() {
    SetIdleHook([this] { StatusTexts.insert(ScreenText(24, 69, 78)); });
  }
  std::set<std::string> StatusTexts;
  FakeLine* Line = nullptr;
};

TEST_F(ModemTest, CommandStringMarks) {
  OpenLine();
  struct Case {
    const char* Text;
    std::string Sent;
  } cases[] = {
      {"ATDT555^13", "ATDT555\r"},
      {"^65^66", "AB"},
      {"AT!", "AT\r"},
      {"AT|", "AT\r"},
      {"^", std::string(1, '\0')},
      {"^300x", ",x"}, // 300 modulo 256
      {"~`", ""},
      {"A~B", "AB"},
  };
  // A '^' followed by digits sends that decimal code modulo 256, so ^300 sends 44, a comma, and a
  // lone ^ sends a zero byte. '!' and '|' each send a CR; neither '~' nor '`' sends any byte.
  for (const Case& c : cases) {
    Line->Sent.clear();
    SendModemString(1, c.Text, false, 5);
    EXPECT_EQ(Line->Sent, c.Sent) << c.Text;
  }
}

TEST_F(ModemTest, MaskedCommandStringsHideOrdinaryCharactersOnly) {
  OpenLine();
  // The line gets the true bytes. On the TX ticker ordinary characters show as '*', while the C
  // from ^67 and the CR from '!' show as sent.
  SendModemString(1, "ab^67!", true, 5);
  EXPECT_EQ(Line->Sent, "abC\r");
  EXPECT_EQ(TxTicker.Text, "**C\r");
}

TEST_F(ModemTest, APauseLastsHalfASecondAndEachElementItsPace) {
  OpenLine();
  int64_t start = MonotonicMs();
  SendModemString(1, "~", false, 0);
  EXPECT_GE(MonotonicMs() - start, 500);
  EXPECT_LE(MonotonicMs() - start, 520); // a wait of nothing still looks once
  start = MonotonicMs();
  // The pace of 5 counts hundredths, so each of the three characters takes 50 ms, 150 ms in all.
  SendModemString(1, "ATZ", false, 5);
  EXPECT_EQ(MonotonicMs() - start, 150);
  start = MonotonicMs();
  SendModemString(1, "!", false, 5); // SendChar's own 5 and the pace
  EXPECT_EQ(MonotonicMs() - start, 100);
}

TEST_F(ModemTest, SendingDrainsWhatArrivesToTheRxTicker) {
  OpenLine();
  Modem([](const std::string&) { return "\r\nOK\r\n"; });
  // Replies that arrive while sending are drained into the RX ticker, which leaves the kit's input
  // empty.
  SendModemString(1, "ATZ!~", false, 5);
  EXPECT_EQ(RxTicker.Text, "\r\nOK\r\n");
  EXPECT_EQ(KitInputCount(1), 0);
}

TEST_F(ModemTest, WaitForReplyFindsAPatternAlreadyInTheTicker) {
  OpenLine();
  RxTicker.Text = "\r\nOK\r\n";
  const int64_t start = MonotonicMs();
  EXPECT_TRUE(WaitForReply("OK"));
  // A pattern already in the ticker is found on the first check, after one 10 ms cycle.
  EXPECT_EQ(MonotonicMs() - start, 10);
}

TEST_F(ModemTest, WaitForReplyGivesUpAfter200Cycles) {
  OpenLine();
  Line->Feed("CONNECT 2400");
  const int64_t start = MonotonicMs();
  // '|' in a pattern stands for the CR. Without one the wait runs all 200 cycles of 10 ms, which
  // is 2000 ms.
  EXPECT_FALSE(WaitForReply("CONNECT|")); // no carriage return yet
  EXPECT_EQ(MonotonicMs() - start, 2000);
  Line->Feed("\r");
  EXPECT_TRUE(WaitForReply("2400|"));
}

TEST_F(ModemTest, WaitForReplyEndsOnEsc) {
  OpenLine();
  ScriptKeyAfter(30, 27);
  const int64_t start = MonotonicMs();
  // Esc ends the wait early with false and sets AbortFlag.
  EXPECT_FALSE(WaitForReply("OK"));
  EXPECT_TRUE(AbortFlag);
  EXPECT_LT(MonotonicMs() - start, 400);
}

TEST_F(ModemTest, WaitForReplyEchoesOnlyWithLocalEcho) {
  OpenLine();
  Config.LocalEcho = 1;
  Line->Feed("OK");
  EXPECT_TRUE(WaitForReply("K"));
  EXPECT_TRUE(EchoReceived);
}

TEST_F(ModemTest, AModemThatAnswersOnlyTheThirdInitialisationIsReady) {
  OpenLine();
  int inits = 0;
  Modem([&](const std::string& command) {
    // Only the third initialisation string gets an OK, so the string is sent three times before
    // the modem counts as ready.
    return command.find("ATE1") != std::string::npos && ++inits == 3 ? "\r\nOK\r\n" : "";
  });
  InitModem(10, 3);
  EXPECT_TRUE(ModemReady);
  EXPECT_EQ(inits, 3);
  EXPECT_EQ(Occurrences(Line->Sent, "+++ATE1 S7=60 S11=55 V1 X1 S0=0\r"), 3);
  EXPECT_FALSE(OnScreen("Unable to Initialize Modem"));
}

TEST_F(ModemTest, InitModemPopUpAndTickers) {
  OpenLine();
  Modem([](const std::string&) { return "\r\nOK\r\n"; });
  // The screen at the moment the modem's OK arrived.
  std::string corner, rx, tx, ticker, title;
  SetIdleHook([&] {
    // The screen is copied once, at the first idle after the OK arrives, while the pop-up is still
    // up.
    if (!rx.empty() || RxTicker.Text.find("OK") == std::string::npos) return;
    corner = ScreenText(3, 10, 10);
    title = ScreenText(3, 11, 40);
    rx = ScreenText(4, 12, 14);
    tx = ScreenText(5, 12, 14);
    ticker = ScreenText(5, 16, 25);
  });
  InitModem(10, 3);
  SetIdleHook(nullptr);
  // The window's corner at (10, 3); RX: and TX: at PutText column 11 (screen
  // column 12); the tickers four columns further.
  EXPECT_EQ(corner, "\xDA");
  EXPECT_NE(title.find("Initializing Modem"), std::string::npos);
  EXPECT_EQ(rx, "RX:");
  EXPECT_EQ(tx, "TX:");
  EXPECT_EQ(ticker, " S7=60 S11"); // the last 25 characters sent
  EXPECT_TRUE(ModemReady);
  // After initialisation the tickers sit at column 30, RX on row 24 and TX on row 25.
  EXPECT_EQ(RxTicker.Col, 30);
  EXPECT_EQ(RxTicker.Row, 24);
  EXPECT_EQ(TxTicker.Col, 30);
  EXPECT_EQ(TxTicker.Row, 25);
  EXPECT_FALSE(OnScreen("Initializing Modem"));
}

TEST_F(ModemTest, AModemThatNeverAnswersIsReported) {
  OpenLine();
  bool boxSeen = false;
  SetIdleHook([&] { boxSeen = boxSeen || OnScreen("Unable to Initialize Modem"); });
  InitModem(10, 3);
  SetIdleHook(nullptr);
  EXPECT_FALSE(ModemReady);
  EXPECT_TRUE(boxSeen);
  // A modem that stays silent gets all three attempts before the failure box appears.
  EXPECT_EQ(Occurrences(Line->Sent, "ATE1"), 3);
}

TEST_F(ModemTest, EscBeforeTheThirdAttemptGivesUpSilently) {
  OpenLine();
  ScriptKeyAfter(100, 27); // during the first initialisation string
  bool boxSeen = false;
  SetIdleHook([&] { boxSeen = boxSeen || OnScreen("Unable to Initialize Modem"); });
  InitModem(10, 3);
  SetIdleHook(nullptr);
  EXPECT_FALSE(ModemReady);
  EXPECT_FALSE(boxSeen);
  // An Esc during the first attempt stops the retries and shows no box.
  EXPECT_EQ(Occurrences(Line->Sent, "ATE1"), 1);
}

TEST_F(ModemTest, AClosedPortFailsTheInitialisation) {
  // The install failed: the port answers 3 to everything.
  KitUseLineOpener([](uint16_t, std::string& error) -> std::unique_ptr<SerialLine> {
    error = "no such device";
    return nullptr;
  });
  ResetKit();
  KitUseLineOpener([](uint16_t, std::string& error) -> std::unique_ptr<SerialLine> {
    error = "no such device";
    return nullptr;
  });
  EXPECT_EQ(OpenPort(1, 1200, 'N', 8, 1), KitStatus::PortNotOpen);
  bool boxSeen = false;
  SetIdleHook([&] { boxSeen = boxSeen || OnScreen("Unable to Initialize Modem"); });
  InitModem(10, 3);
  SetIdleHook(nullptr);
  EXPECT_TRUE(boxSeen);
  EXPECT_FALSE(ModemReady);
}

TEST_F(ModemTest, ALineThatFloodsAndIgnoresXoffLeavesEscWorking) {
  OpenLine();
  // Every byte sent (XOFF included) brings another flood.
  Line->OnSent = [](FakeLine& line, std::string_view) {
    // Every byte sent refills the line while fewer than 8192 bytes wait, yet Esc must still end
    // InitModem within 10 seconds.
    if (line.Incoming.size() < 8192) line.Feed(std::string(5000, 'x'));
  };
  Line->Feed(std::string(5000, 'x'));
  ScriptKeyAfter(100, 27);
  const int64_t start = MonotonicMs();
  InitModem(10, 3);
  EXPECT_TRUE(AbortFlag);
  EXPECT_FALSE(ModemReady);
  EXPECT_LT(MonotonicMs() - start, 10000);
}

TEST_F(ModemTest, ALineThatTakesNothingLeavesTheDialGoingOn) {
  ModemReady = true;
  // With no room, nothing leaves the line. KitOutputCount shows the dial and hang-up strings still
  // queued, and no terminal is run.
  Line->Room = 0;
  DialService();
  EXPECT_EQ(TerminalRuns, 0);
  EXPECT_EQ(KitOutputCount(1), std::string("ATDT1-800-555-0100\r+++ATH0\r").size());
  // Initialising such a modem: Esc ends it, the hang-up string follows.
  ModemReady = false;
  AbortFlag = false;
  ScriptKeyAfter(200, 27);
  const int64_t start = MonotonicMs();
  DialService();
  EXPECT_TRUE(AbortFlag);
  // Three full attempts would take 20 seconds, so finishing under 15 shows that Esc stopped them.
  EXPECT_LT(MonotonicMs() - start, 15000); // three attempts would take 20 s
}

TEST_F(ModemTest, ConnectReplies) {
  struct Case {
    const char* Text;
    uint16_t Baud;
    int32_t Speed;
  } cases[] = {
      {"\r\nCONNECT 9600\r\n", 1200, 9600},
      {"\r\nCONNECT 4800\r", 1200, 4800},
      {"CONNECT 2400\r", 1200, 2400},
      {"CONNECT 1200\r", 1200, 1200},
      {"CONNECT 1200", 1200, -1},      // not ended yet: more digits may follow
      {"CONNECT 12000\r", 2400, 2400}, // not 1200
      {"CONNECT 14400\r", 2400, 2400},
      {"CONNECT 33600/ARQ", 2400, 2400},
      {"CONNECT 57600\r\n", 9600, 9600},
      {"\r\nCONNECT\r\n", 2400, 2400},
      {"CONNECT", 2400, -1},
      {"CONNECT \r", 2400, -1},
      {"NO CARRIER\r", 2400, -1},
      {"", 2400, -1},
  };
  // -1 means no speed can be read yet. A 1200 counts only once something ends it, since more
  // digits may follow. 2400, 4800 and 9600 are taken as given, while other speeds and a bare
  // CONNECT with a line end give the baud passed in.
  for (const Case& c : cases)
    EXPECT_EQ(ConnectReply(c.Text, c.Baud), c.Speed) << c.Text;
}

TEST_F(ModemTest, Connect2400At1200SwitchesThePort) {
  Config.Baud = 1200;
  ModemReady = true;
  DialAnswer("\r\nCONNECT 2400\r\n");
  DialService();
  EXPECT_EQ(TerminalRuns, 1);
  EXPECT_EQ(Config.Baud, 2400);
  // Applied records each line setting: the port opens at 1200 and is set again at 2400 after the
  // connect.
  ASSERT_EQ(Line->Applied.size(), 2u);
  EXPECT_EQ(Line->Applied[0].Speed, 1200u);
  EXPECT_EQ(Line->Applied[1].Speed, 2400u);
}

TEST_F(ModemTest, ConnectAtTheSameSpeedOrWithoutOneKeepsThePort) {
  for (const char* reply : {"\r\nCONNECT 1200\r\n", "\r\nCONNECT\r\n", "\r\nCONNECT 14400\r\n",
                            "\r\nCONNECT 12000\r\n", "\r\nCONNECT 33600/ARQ\r\n"}) {
    Config.Baud = 1200;
    ModemReady = true;
    AbortFlag = false;
    TerminalRuns = 0;
    Line = &AttachFakeLine(1);
    DialAnswer(reply);
    DialService();
    EXPECT_EQ(TerminalRuns, 1) << reply;
    EXPECT_EQ(Config.Baud, 1200) << reply;
    // Only the setting made when the port opened is applied, and Config.Baud keeps 1200.
    EXPECT_EQ(Line->Applied.size(), 1u) << reply;
  }
}

TEST_F(ModemTest, DialSendsTheNumberThenHangsUp) {
  ModemReady = true;
  DialAnswer("\r\nCONNECT 1200\r\n");
  WatchStatusArea();
  DialService();
  SetIdleHook(nullptr);
  EXPECT_EQ(Line->Sent, "ATDT1-800-555-0100\r+++ATH0\r");
  // While the dial waits, the status area shows the word padded to its 10 columns.
  EXPECT_TRUE(StatusTexts.count("Dialing   "));
  EXPECT_EQ(ScreenText(24, 69, 78), "HANGING UP");
  // After the call the status area shows HANGING UP, blinking in red on white.
  EXPECT_EQ(ScreenAttr(69, 24), Blink | (Palette[White] & 7) << 4 | Palette[Red]);
  // The console's text attribute and full-screen window are restored after the call.
  EXPECT_EQ(Console().TextAttr, SavedTextAttr);
  EXPECT_EQ(Console().WinTop, 1);
  EXPECT_EQ(Console().WinBottom, 25);
}

TEST_F(ModemTest, ThePrefixAndSuffixAreTrimmedAndTheirMarksAct) {
  ModemReady = true;
  Config.DialPrefix = " 9, ";
  Config.DialSuffix = " !W ";
  DialAnswer("\r\nBUSY\r\n");
  DialService();
  // The prefix " 9, " is trimmed to "9," and the suffix " !W " to "!W". Its '!' sends a CR right
  // after the number, then W and the dial's own CR; the '+' starts the hang-up string.
  EXPECT_EQ(Line->Sent.substr(0, 24), "ATDT9,1-800-555-0100\rW\r+");
}

TEST_F(ModemTest, BusyEndsTheDialWithTheHangUpString) {
  ModemReady = true;
  DialAnswer("\r\nBUSY\r\n");
  const int64_t start = MonotonicMs();
  DialService();
  EXPECT_EQ(TerminalRuns, 0);
  // A busy line sets AbortFlag, runs no terminal and still sends the hang-up string, well within
  // 15 seconds.
  EXPECT_TRUE(AbortFlag);
  EXPECT_EQ(Line->Sent, "ATDT1-800-555-0100\r+++ATH0\r");
  EXPECT_LT(MonotonicMs() - start, 15000);
}

TEST_F(ModemTest, NoAnswerAndNoCarrierEndTheDialToo) {
  for (const char* reply : {"\r\nNO ANSWER\r\n", "\r\nNO CARRIER\r\n"}) {
    ModemReady = true;
    AbortFlag = false;
    Line = &AttachFakeLine(1);
    DialAnswer(reply);
    DialService();
    EXPECT_EQ(TerminalRuns, 0) << reply;
    EXPECT_TRUE(AbortFlag) << reply;
  }
}

TEST_F(ModemTest, EscDuringTheDialStringIsNoticedAfterIt) {
  ModemReady = true;
  DialAnswer("\r\nCONNECT 1200\r\n");
  // Closing and opening the port take 50, the pause before the number 50.
  ScriptKeyAfter(120, 27);
  DialService();
  // The Esc lands while the dial string is going out and is acted on only after it: no terminal
  // runs, and the hang-up string still follows.
  EXPECT_EQ(TerminalRuns, 0);
  EXPECT_EQ(Line->Sent, "ATDT1-800-555-0100\r+++ATH0\r");
}

TEST_F(ModemTest, TheConnectionWaitEndsAfter4000Cycles) {
  ModemReady = true;
  DialAnswer(""); // dialled, then nothing at all
  const int64_t start = MonotonicMs();
  DialService();
  const int64_t elapsed = MonotonicMs() - start;
  EXPECT_EQ(TerminalRuns, 0);
  // A plain timeout leaves AbortFlag clear, unlike a busy line or no answer.
  EXPECT_FALSE(AbortFlag);
  EXPECT_EQ(Line->Sent, "ATDT1-800-555-0100\r+++ATH0\r");
  // 4000 cycles of 2 hundredths after the dial's own waits.
  EXPECT_GE(elapsed, 88000);
  EXPECT_LT(elapsed, 92000);
}

TEST_F(ModemTest, DialInitialisesTheModemFirstWhenItIsNotReady) {
  Modem([](const std::string& command) {
    return command.find("ATD") != std::string::npos ? "\r\nCONNECT\r\n" : "\r\nOK\r\n";
  });
  WatchStatusArea();
  DialService();
  SetIdleHook(nullptr);
  EXPECT_TRUE(StatusTexts.count("INIT MODEM"));
  EXPECT_TRUE(ModemReady);
  EXPECT_EQ(TerminalRuns, 1);
  // The initialisation string goes out first, on the same line as the dial and the hang-up.
  EXPECT_EQ(Line->Sent, "+++ATE1 S7=60 S11=55 V1 X1 S0=0\rATDT1-800-555-0100\r+++ATH0\r");
}

TEST_F(ModemTest, DialWithAModemThatDoesNotAnswer) {
  std::string rows;
  SetIdleHook([&] {
    if (rows.empty() && OnScreen("Unable to Initialize Modem.")) rows = ScreenDump();
  });
  DialService();
  SetIdleHook(nullptr);
  EXPECT_FALSE(ModemReady);
  EXPECT_TRUE(AbortFlag);
  EXPECT_EQ(TerminalRuns, 0);
  EXPECT_EQ(ScreenText(5, 2, 28), "Unable to Initialize Modem.");
  EXPECT_EQ(ScreenText(6, 2, 64),
            "Please check Communication Parameters (Option #4 on Main Menu).");
  // The message is drawn in yellow on blue.
  EXPECT_EQ(ScreenAttr(2, 5), (Palette[Blue] & 7) << 4 | Palette[Yellow]);
  // No dial; the hang-up string still goes out.
  EXPECT_EQ(Line->Sent.find("ATD"), std::string::npos);
  EXPECT_NE(Line->Sent.find("ATH0\r"), std::string::npos);
}

TEST_F(ModemTest, APortThatCannotBeOpenedEndsTheDialWithoutSending) {
  // Port 7 cannot be opened. The box is shown, ModemReady is cleared, AbortFlag is set and nothing
  // is sent.
  Config.ComPort = 7;
  ModemReady = true;
  bool boxSeen = false;
  SetIdleHook([&] { boxSeen = boxSeen || OnScreen("Unable to Open Com Port Selected"); });
  DialService();
  SetIdleHook(nullptr);
  EXPECT_TRUE(boxSeen);
  EXPECT_FALSE(ModemReady);
  EXPECT_TRUE(AbortFlag);
  EXPECT_EQ(Line->Sent, "");
}

} // namespace
