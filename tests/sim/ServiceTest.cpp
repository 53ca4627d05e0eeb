/*
 * Drives one BriefingService in-process through a whole call, with its clock read from the
 * fixture's Now so that every pause is simulated. The fixture's Say feeds the caller's bytes and
 * takes what is ready at once. It then moves the clock forward and takes again, so output that is
 * due only after a delay (such as the logon prompt) is caught in the same reply. The fixture's
 * LogOn walks the handshake and the four logon prompts to reach the main menu, and later tests
 * build on that. The last two tests call WrapLines and WeatherLines directly, with no session.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sim/Service.h"

namespace {

class ServiceTest : public ::testing::Test {
protected:
  // Apart from the clock the options keep their defaults, so the logon prompt waits for the
  // default delay, which the first test shows to be 1000 ms.
  ServiceTest() {
    ServiceOptions o;
    o.NowMs = [this] { return Now; };
    Service = std::make_unique<BriefingService>(o);
    Service->Connected(2400);
  }

  // Feeds the caller's bytes, lets the service's clock run, returns all it
  // sends.
  std::string Say(const std::string& bytes, int64_t thenMs = 2000) {
    // Output is taken once before the clock moves and once after. The default 2000 ms covers the
    // logon pause.
    Service->Received(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::string out = Take();
    Now += thenMs;
    return out + Take();
  }
  std::string Take() {
    std::string out;
    uint8_t buf[512];
    for (size_t n; (n = Service->Take(buf, sizeof buf)) > 0;)
      out.append(reinterpret_cast<char*>(buf), n);
    return out;
  }
  static bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  }
  // Handshake, access code, password, line width 80, then the lines per page. Returns the reply to
  // the last prompt, which is the main menu.
  std::string LogOn(const std::string& lines = "22") {
    Say("\x05VLD12345");
    Say("DEMO1991\r");
    Say("WEATHER\r");
    Say("80\r");
    return Say(lines + "\r");
  }

  int64_t Now = 0;
  std::unique_ptr<BriefingService> Service;
};

TEST_F(ServiceTest, HandshakeAnswersAckAndAFollowUpThenTheLogonAfterAPause) {
  // Bytes before a handshake get no answer. A wait of 0 keeps the clock still, so nothing can come
  // due.
  EXPECT_EQ(Say("junk before", 0), "");
  // "VLD1234" is seven characters, and the eighth, "5", completes the identification. Only then do
  // the ACK, the banner and a second ACK come.
  std::string now = Say("\x05VLD1234", 0);
  EXPECT_EQ(now, "") << "seven characters are not yet the identification";
  now = Say("5", 0);
  EXPECT_EQ(now, "\x06\r\nDTC DUAT GRAPHICS SESSION\x06");
  EXPECT_EQ(Service->CallerId(), "VLD12345");
  EXPECT_TRUE(Service->MapsWanted());
  // At 999 ms after the handshake nothing is due, and at 1000 ms the Access Code prompt arrives.
  Now += 999;
  EXPECT_EQ(Take(), "");
  Now += 1;
  EXPECT_TRUE(EndsWith(Take(), "\r\nAccess Code.."));
}

TEST_F(ServiceTest, TextOnlyCallerAndARepeatedHandshake) {
  // "VLC1" is left unfinished. The new '\x05' starts over, so the identification is the later one,
  // and with 'C' no maps are wanted. A repeated full handshake is answered again with the text
  // banner, whose first 27 characters are checked.
  Say("\x05VLC1");
  Say("\x05VLC00007"); // a second try after a lost ACK starts again
  EXPECT_EQ(Service->CallerId(), "VLC00007");
  EXPECT_FALSE(Service->MapsWanted());
  std::string again = Say("\x05VLC00007");
  EXPECT_EQ(again.substr(0, 27), "\x06\r\nDTC DUAT TEXT SESSION\x06\r\n") << again;
}

TEST_F(ServiceTest, LogonPromptsAskAgainOnAWrongAnswer) {
  Say("\x05VLD12345");
  // A wrong password sends the caller back to Access Code. The access code is accepted in lower
  // case. The password comes back as one '*' per character: NOTIT gives five and WEATHER gives
  // seven. The width must be 40 to 132, and the page length 0 or 5 to 99.
  const struct {
    const char* Typed;
    const char* Ends; // how the service's answer ends
  } steps[] = {
      {"DEMO1991\r", "DEMO1991\r\n\r\nPassword.."},
      {"NOTIT\r", "*****\r\nInvalid Access Code or Password.\r\n\r\nAccess Code.."},
      {"demo1991\r", "\r\nPassword.."},
      {"WEATHER\r", "*******\r\nAccess granted.\r\n\r\nCharacters per Line.."},
      {"abc\r", "Enter a number from 40 to 132.\r\n\r\nCharacters per Line.."},
      {"64\r", "64\r\n\r\nLines per Page.."},
      {"2\r", "Enter 0 (no paging) or a number from 5 to 99.\r\n\r\nLines per Page.."},
      {"20\r", "\r\nSelection.."},
  };
  for (const auto& s : steps) {
    std::string out = Say(s.Typed);
    EXPECT_TRUE(EndsWith(out, s.Ends)) << s.Typed << " gave " << out;
  }
  EXPECT_EQ(Service->LineWidth(), 64);
  EXPECT_EQ(Service->PageLines(), 20);
  EXPECT_EQ(Service->Now(), BriefingService::State::MainMenu);
}

TEST_F(ServiceTest, PlainTerminalSkipsTheHandshakeWithReturn) {
  // A bare CR, with no handshake, goes straight to the logon prompt.
  EXPECT_TRUE(EndsWith(Say("\r"), "Access Code.."));
}

TEST_F(ServiceTest, MainMenuIsTheAutoLogonsCue) {
  std::string menu = LogOn();
  EXPECT_NE(menu.find("MAIN MENU"), std::string::npos) << menu;
  EXPECT_NE(menu.find("   3  Graphic Weather Maps\r\n"), std::string::npos) << menu;
  // "Decoded" must be absent until a tail number has been entered.
  EXPECT_EQ(menu.find("Decoded"), std::string::npos) << menu;
}

TEST_F(ServiceTest, BriefingIsPagedByTheLinesPerPage) {
  // With 10 lines per page a page holds 9 report lines, and the continue prompt takes the tenth.
  // The echo and a blank line add 2 more newlines, giving 11 in all.
  LogOn("10");
  Say("2\r");
  std::string page = Say("7\r");
  // the echo and a blank line, nine lines, then the prompt
  EXPECT_TRUE(EndsWith(page, "\r\n-- Press RETURN to continue, M for Main Menu..")) << page;
  size_t lines = static_cast<size_t>(std::count(page.begin(), page.end(), '\n'));
  EXPECT_EQ(lines, 2u + 9u) << page;
  EXPECT_NE(page.find("AREA FORECAST"), std::string::npos) << page;
  std::string all = page;
  int pages = 1;
  // Capped at 200 pages, so a report that never sends END OF REPORT cannot loop forever.
  for (std::string next = Say("\r"); pages < 200; next = Say("\r"), ++pages) {
    all += next;
    if (next.find("END OF REPORT") != std::string::npos) break;
  }
  EXPECT_GT(pages * 9, 200) << "several hundred lines";
  EXPECT_TRUE(EndsWith(all, "M  Main Menu\r\n\r\nSelection.."));
  for (const char* product : {"METAR K", "TAF K", " UA /OV ", "FT  3000", "CLSD", "SYNOPSIS"})
    EXPECT_NE(all.find(product), std::string::npos) << product;
  // every line ends with CR LF and none is wider than the line width
  size_t start = 0;
  // lf - start counts the characters before '\n', the '\r' included, so 81 allows 80 characters of
  // text at the width of 80 set in LogOn.
  for (size_t lf; (lf = all.find('\n', start)) != std::string::npos; start = lf + 1) {
    ASSERT_GT(lf, 0u);
    EXPECT_EQ(all[lf - 1], '\r');
    EXPECT_LE(lf - start, 81u);
  }
}

TEST_F(ServiceTest, MAtTheContinuePromptReturnsToTheMainMenu) {
  LogOn("10");
  Say("2\r");
  Say("1\r");
  // A bare M, with no CR, acts at the continue prompt.
  std::string menu = Say("M");
  EXPECT_NE(menu.find("MAIN MENU"), std::string::npos) << menu;
  EXPECT_EQ(Service->Now(), BriefingService::State::MainMenu);
}

TEST_F(ServiceTest, DecodedWeatherAppearsAfterOneTailNumberAndM) {
  LogOn();
  // the terminal's keystrokes: 1, CR, tail number, CR, M; then one more CR
  EXPECT_TRUE(EndsWith(Say("1\r"), "Aircraft Tail Number.."));
  // Once a tail number has been entered, the menu offers D for it. A CR at that point shows the
  // main menu again.
  EXPECT_TRUE(EndsWith(Say("N12345\r"), "Enter M for Main Menu.."));
  std::string menu = Say("M");
  EXPECT_NE(menu.find("   D  Decoded Weather for N12345\r\n"), std::string::npos) << menu;
  EXPECT_NE(Say("\r").find("MAIN MENU"), std::string::npos);
  std::string decoded = Say("D\r");
  EXPECT_NE(decoded.find("PLAIN LANGUAGE WEATHER FOR N12345"), std::string::npos) << decoded;
}

TEST_F(ServiceTest, LogOffHangsUpOnceTheGoodbyeIsSent) {
  LogOn();
  // Received is called directly, so nothing has been taken yet. The service counts as hung up only
  // once the goodbye has been taken, and bytes after that get no answer.
  Service->Received(reinterpret_cast<const uint8_t*>("L\r"), 2);
  EXPECT_FALSE(Service->HungUp());
  EXPECT_NE(Take().find("session ended"), std::string::npos);
  EXPECT_TRUE(Service->HungUp());
  EXPECT_EQ(Say("\x05VLD12345\r"), "");
}

// At 1200 the pace is 120 characters a second, so each 250 ms lets out 30. At the first instant
// nothing is due.
TEST_F(ServiceTest, RealTimeSendsAtTheConnectSpeed) {
  ServiceOptions o;
  o.NowMs = [this] { return Now; };
  o.RealTime = true;
  o.LogonDelayMs = 0;
  BriefingService paced(o);
  paced.Connected(1200); // 120 characters a second
  paced.Received(reinterpret_cast<const uint8_t*>("\r"), 1);
  const std::string all = [&] {
    // A second, default service is used only to measure the full reply, which must be longer than
    // 60 so that both 30-character slices can be full.
    BriefingService fast;
    fast.Received(reinterpret_cast<const uint8_t*>("\r"), 1);
    uint8_t b[4096];
    return std::string(reinterpret_cast<char*>(b), fast.Take(b, sizeof b));
  }();
  ASSERT_GT(all.size(), 60u);
  uint8_t buf[4096];
  EXPECT_EQ(paced.Take(buf, sizeof buf), 0u);
  Now += 250;
  EXPECT_EQ(paced.Take(buf, sizeof buf), 30u);
  Now += 250;
  EXPECT_EQ(paced.Take(buf, sizeof buf), 30u);
}

TEST(ServiceWrap, LongLinesBreakAtABlankAndContinueIndented) {
  // At width 20 the line breaks at the last blank that fits: "AAAA BBBB CCCC DDDD" is 19
  // characters. The rest is indented by five spaces to make 19 again. A line that fits is left
  // alone.
  std::vector<std::string> out = WrapLines({"AAAA BBBB CCCC DDDD EEEE FFFF GGGG", "SHORT"}, 20);
  EXPECT_EQ(out, (std::vector<std::string>{"AAAA BBBB CCCC DDDD", "     EEEE FFFF GGGG", "SHORT"}));
}

TEST(ServiceWeather, SameMomentSameText) {
  // The same moment must give the same lines on two calls. The briefing has more than 200 lines,
  // and after wrapping at 80 no line is wider.
  WxMoment when{12, 6, 45};
  auto a = WeatherLines(WxProduct::FullBriefing, when);
  EXPECT_EQ(a, WeatherLines(WxProduct::FullBriefing, when));
  EXPECT_GT(a.size(), 200u);
  for (const std::string& line : WrapLines(a, 80))
    EXPECT_LE(line.size(), 80u) << line;
}

} // namespace
