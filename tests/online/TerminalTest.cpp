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

// Plain text is taken a run at a time from a kernel-backed line; what the
// pilot sees, the log and what goes out are as one character at a time.
TEST_F(TerminalTest, TextTakenInRunsEndsAsCharacterByCharacter) {
  std::string stream = "Welcome.\r\n";
  stream += std::string(45, 'a') + std::string(55, 'b') + "\r\n"; // wraps, cut to 80
  stream += std::string(80, 'c') + "\r\n";                        // fills the row exactly
  stream += "ABC\rX\n12345\b\bxy\r\nbraces {|}~ and\ttab\x07\r\n";
  stream += "Please enter your Access Code..";
  for (int i = 1; i <= 300; ++i)
    stream += "METAR K" + std::to_string(1000 + i) + " 071753Z 18012G20KT 10SM FEW045 A2992\r\n";
  stream += "MAIN MENU\r\nSelection..";
  struct Outcome {
    std::string Screen, Log, Sent, Ticker, Flow;
  };
  // Instant: what is fed is all in the queue (flow control at work);
  // reference: a watcher on every character, so none is taken in a run.
  auto session = [&](bool instant, bool reference) {
    ClosePort(1);
    InitScreen();
    InitSerialLayer();
    Line = &AttachFakeLine(1);
    Line->Instant = instant;
    EXPECT_EQ(OpenPort(1, 2400, 'N', 8, 1), 0);
    // where in the text each XON and XOFF went out
    std::string flow;
    Line->OnSent = [&flow](FakeLine&, std::string_view bytes) {
      if (bytes.find_first_of("\x11\x13") != std::string_view::npos)
        flow += std::string(bytes) + RxTicker.Text + "|";
    };
    Line->Feed("\x06\x06");
    // the text once the terminal has taken over from the handshake
    AutoLogonActive = false;
    bool fed = false;
    SetIdleHook([&, reference] {
      if (!fed && AutoLogonActive) {
        fed = true;
        Line->Feed(stream);
        if (reference) ReceiveWatcher = [](uint8_t) {};
      } else if (fed && Line->Incoming.empty() && KitInputCount(1) == 0 && !KeyPressed()) {
        PushKey(27);
      }
    });
    std::filesystem::remove(File("VELTRANO.LOG"));
    EXPECT_EQ(OpenCaptureLog(), LogOpenResult::Opened);
    DrawStatusLine(false, false);
    RunTerminal();
    CloseCaptureLog();
    SetIdleHook(nullptr);
    ReceiveWatcher = nullptr;
    Outcome o{ScreenDump(), ReadBytes("VELTRANO.LOG"), Line->Sent, RxTicker.Text, flow};
    o.Log.erase(0, o.Log.find("\r\n")); // the header's time
    return o;
  };
  const Outcome each = session(true, true);
  for (const bool instant : {true, false}) {
    Outcome runs = session(instant, false);
    Outcome ref = each;
    if (!instant) {
      // a kernel-backed line is read a part at a time: no XOFF is due
      std::erase_if(ref.Sent, [](char c) { return c == Xon || c == Xoff; });
      ref.Flow.clear();
    }
    EXPECT_EQ(runs.Screen, ref.Screen) << instant;
    EXPECT_EQ(runs.Log, ref.Log) << instant;
    EXPECT_EQ(runs.Sent, ref.Sent) << instant;
    EXPECT_EQ(runs.Ticker, ref.Ticker) << instant;
    EXPECT_EQ(runs.Flow, ref.Flow) << instant;
  }
  // and it is what the stream says
  EXPECT_NE(each.Log.find("\r\n" + std::string(45, 'a') + std::string(35, 'b') + "\r\n"),
            std::string::npos);
  EXPECT_NE(each.Log.find("\r\nXBC\r\n123xy\r\nbraces  andtab\r\n"), std::string::npos);
  EXPECT_NE(each.Log.find("METAR K1300 071753Z"), std::string::npos);
  EXPECT_NE(each.Sent.find("DEMO1991\r"), std::string::npos);
  EXPECT_NE(each.Sent.find(Xoff), std::string::npos);
  EXPECT_EQ(each.Ticker, "2\r\nMAIN MENU\r\nSelection..");
}

// The decoded-weather keys' sender reads what arrives: a NO CARRIER it read
// ends the terminal at the next text, as one character at a time would.
TEST_F(TerminalTest, NoCarrierReadWhileSendingKeysEndsTheTerminalAtTheNextText) {
  Line->Instant = false;
  ClosePort(1);
  ASSERT_EQ(OpenPort(1, 2400, 'N', 8, 1), 0);
  Config.DecodedWx = 1;
  Line->Feed("\x06\x06");
  Line->OnSent = [](FakeLine& line, std::string_view bytes) {
    if (bytes == "N") line.Feed("\r\nNO CARRIER\r\n"); // in the tail number
  };
  AutoLogonActive = false;
  bool fed = false, escaped = false;
  int idle = 0;
  SetIdleHook([&] {
    if (!fed && AutoLogonActive) {
      fed = true;
      Line->Feed("DTC DUAT MAIN MENU");
    } else if (fed && !DecodedWxPending && ++idle == 50) {
      Line->Feed("plain text after the keys");
    } else if (idle > 20000 && !escaped) { // well after the last reads of an ending
      escaped = true;
      PushKey(27);
    }
  });
  RunTerminal();
  SetIdleHook(nullptr);
  EXPECT_FALSE(DecodedWxPending);
  EXPECT_FALSE(escaped) << "the terminal waited for Esc";
}

// A line that never pauses (every XOFF brings more) still leaves Esc working.
TEST_F(TerminalTest, EscEndsTheTerminalInAFloodThatNeverPauses) {
  Line->Feed("\x06\x06");
  int floods = 0;
  const std::string flood = std::string(78, 'x') + "\r\n";
  Line->OnSent = [&](FakeLine& line, std::string_view) {
    if (AutoLogonActive && floods < 2000 && line.Incoming.size() < 8192) {
      ++floods;
      for (int i = 0; i < 64; ++i)
        line.Feed(flood);
    }
  };
  AutoLogonActive = false;
  bool started = false;
  SetIdleHook([&] {
    if (!started && AutoLogonActive) {
      started = true;
      for (int i = 0; i < 64; ++i)
        Line->Feed(flood);
      PushKey(27);
    }
  });
  ASSERT_EQ(OpenCaptureLog(), LogOpenResult::Opened);
  RunTerminal();
  CloseCaptureLog();
  SetIdleHook(nullptr);
  EXPECT_TRUE(started);
  EXPECT_LT(floods, 2000) << "Esc waited for the flood to end";
}
