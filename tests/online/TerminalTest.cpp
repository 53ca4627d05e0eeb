#include <algorithm>

#include "TerminalFixture.h"
#include "platform/Console.h"
#include "toolkit/TextUtil.h"

namespace {

size_t Count(const std::string& s, char c) {
  return static_cast<size_t>(std::count(s.begin(), s.end(), c));
}

TEST(HandshakeMessage, ThirdCharacterTellsWhetherMapsAreWanted) {
  EXPECT_EQ(HandshakeMessage("ABxxxxxx", true), "\x05"
                                                "ABDxxxxx");
  EXPECT_EQ(HandshakeMessage("ABxxxxxx", false), "\x05"
                                                 "ABCxxxxx");
  EXPECT_EQ(HandshakeMessage(" AB1234 ", true), "\x05"
                                                "ABD234");
}

TEST_F(TerminalTest, AckAnsweredAtOnceCountsThoughTheSenderDrainsIt) {
  // the service answers the moment the last character is on the wire, so
  // the sender's own drain reads the ACK
  Line->OnSent = [](FakeLine& line, std::string_view) {
    if (line.Sent.size() >= 9 && line.Sent.compare(line.Sent.size() - 9, 9, "\x05VLD04711") == 0)
      line.Feed("\x06");
  };
  Config.Graphics = 1;
  EXPECT_TRUE(ConnectHandshake());
  EXPECT_EQ(Line->Sent, "\x05VLD04711");
  EXPECT_TRUE(MapMode);
  EXPECT_TRUE(OnScreen("Attempting to Connect with DTC Duat"));
  EXPECT_EQ(TxTicker.Text, "*********") << "the message is masked on the ticker";
}

TEST_F(TerminalTest, NoAckAfterFortyOneAttempts) {
  Config.Graphics = 0;
  const int64_t start = MonotonicMs();
  EXPECT_FALSE(ConnectHandshake());
  EXPECT_EQ(Count(Line->Sent, '\x05'), 41u);
  EXPECT_EQ(Line->Sent.substr(0, 9), "\x05VLC04711");
  EXPECT_FALSE(MapMode);
  EXPECT_TRUE(OnScreen(std::string(41, '*')));
  // ten seconds first; three tries at pace 5 and 38 at pace 15, each with its
  // 50 reply cycles: well over a minute
  EXPECT_GT(MonotonicMs() - start, 60000);
}

TEST_F(TerminalTest, NoCarrierEndsTheAttempts) {
  Line->OnSent = [](FakeLine& line, std::string_view bytes) {
    if (bytes == "1") line.Feed("\r\nNO CARRIER\r\n");
  };
  EXPECT_FALSE(ConnectHandshake());
  EXPECT_EQ(Count(Line->Sent, '\x05'), 1u);
}

struct LogonCase {
  const char* Name;
  std::string Received;
  std::string Sent;
  std::string TxTicker;
};

TEST_F(TerminalTest, AutoLogonAnswersThePromptsItKnows) {
  const LogonCase cases[] = {
      {"access code, masked", "xx\r\nAccess Code..", "DEMO1991\r", "*********"},
      {"password, masked", "Password..", "WEATHER\r", "********"},
      {"width as sent", "Characters per Line..", "80\r", "80\r"},
      {"lines as sent", "Lines per Page..", "22\r", "22\r"},
      {"capitals are another prompt", "ACCESS CODE..", "", ""},
      {"nothing after the prompt yet", "Access Code.", "", ""},
  };
  Config.ScreenWidth = "80";
  Config.LinesPerPage = "22";
  for (const LogonCase& c : cases) {
    Line->Sent.clear();
    TxTicker.Text.clear();
    RxTicker.Text = c.Received;
    AutoLogonActive = true;
    AutoLogonStep();
    KitService();
    EXPECT_EQ(Line->Sent, c.Sent) << c.Name;
    EXPECT_EQ(TxTicker.Text, c.TxTicker) << c.Name;
  }
}

TEST_F(TerminalTest, AutoLogonOffOrEmptyAnswersSendNothing) {
  RxTicker.Text = "Access Code..";
  Config.AutoLogon = 0;
  Config.DecodedWx = 1;
  AutoLogonStep();
  RxTicker.Text = "MAIN MENU";
  AutoLogonStep();
  Config.AutoLogon = 1;
  Config.AccessCode = "";
  RxTicker.Text = "Access Code..";
  AutoLogonStep();
  KitService();
  EXPECT_EQ(Line->Sent, "");
  RxTicker.Text = "Password..";
  AutoLogonStep();
  KitService();
  EXPECT_EQ(Line->Sent, "WEATHER\r");
}

TEST_F(TerminalTest, MainMenuSendsTheDecodedWeatherKeysOnce) {
  Config.DecodedWx = 1;
  AutoLogonActive = true;
  DecodedWxPending = true;
  DrawStatusLine(true, false);
  Write("SOMETHING ON SCREEN");
  RxTicker.Text = "xx MAIN MENU";
  AutoLogonStep();
  EXPECT_EQ(Line->Sent, "1\rN12345\rM\r");
  EXPECT_FALSE(OnScreen("SOMETHING ON SCREEN")) << "the terminal window is cleared";
  EXPECT_EQ(TermCursorX, 1);
  EXPECT_EQ(TermCursorY, 1);
  RxTicker.Text = "xx MAIN MENU";
  AutoLogonStep();
  EXPECT_EQ(Line->Sent, "1\rN12345\rM\r");
  EXPECT_EQ(DecodedWxKeys("N1"), "1!~N1!~~M~~");
}

TEST_F(TerminalTest, StatusLineWithAndWithoutHints) {
  Config.PrintAll = 1;
  Config.Baud = 2400;
  DrawStatusLine(true, true);
  EXPECT_EQ(ScreenText(24), " F1 - Help \xB3 Esc - Quit \xB3 RX:                          \xB3 "
                            "Com1     \xB3 Online      ");
  EXPECT_EQ(
      ScreenText(25),
      " F7 - Toggle Print      \xB3 TX:                          \xB3 2400 8N1 \xB3 Printer ON  ");
  EXPECT_EQ(ScreenAttr(27, 24) & 0x0F, Palette[Red]);
  EXPECT_EQ(ScreenAttr(27, 25) & 0x0F, Palette[Green]);
  EXPECT_EQ(ScreenAttr(2, 24), (Palette[White] & 7) << 4 | Palette[Black]);
  Config.PrintAll = 0;
  Line->Carrier = false;
  DrawStatusLine(false, true);
  EXPECT_EQ(ScreenText(24), "           \xB3 Esc - Quit \xB3 RX:                          \xB3 "
                            "Com1     \xB3 OffLine     ");
  EXPECT_EQ(ScreenText(25), "           \xB3            \xB3 TX:                          \xB3 "
                            "2400 8N1 \xB3 Printer OFF ");
  // the terminal window is current, white on blue, cleared
  EXPECT_EQ(Console().WinTop, 2);
  EXPECT_EQ(Console().WinBottom, 23);
  EXPECT_EQ(ScreenAttr(1, 2), (Palette[Blue] & 7) << 4 | Palette[White]);
}

} // namespace
