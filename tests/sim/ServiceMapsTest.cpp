// The service's map menu: offered only to a caller that asked for maps.
#include <gtest/gtest.h>

#include <string>

#include "sim/Service.h"

namespace {

class ServiceMapsTest : public ::testing::Test {
protected:
  // The clock reads the fixture's Now, and a logon delay of 0 sends the prompts at once. The call
  // is reported at 2400 before any byte arrives.
  ServiceMapsTest() {
    ServiceOptions o;
    o.NowMs = [this] { return Now; };
    o.LogonDelayMs = 0;
    Service = std::make_unique<BriefingService>(o);
    Service->Connected(2400);
  }
  // Each call moves the clock on by only 10 ms after feeding, then drains everything ready.
  std::string Say(const std::string& bytes) {
    Service->Received(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    Now += 10;
    std::string out;
    uint8_t buf[4096];
    for (size_t n; (n = Service->Take(buf, sizeof buf)) > 0;)
      out.append(reinterpret_cast<char*>(buf), n);
    return out;
  }
  void LogOn(char graphics) {
    // The character after "VL" decides maps. With 'D' the maps are offered, while the 'C' test
    // below gets the text-only answer. The last answer, 22, is the number of lines per page.
    Say(std::string("\x05VL") + graphics + "12345");
    Say("DEMO1991\r");
    Say("WEATHER\r");
    Say("80\r");
    Say("22\r");
  }
  int64_t Now = 0;
  std::unique_ptr<BriefingService> Service;
};

TEST_F(ServiceMapsTest, RasterMapFollowsItsChoice) {
  LogOn('D');
  // Choice 3 at the main menu opens the map menu.
  const std::string menu = Say("3\r");
  EXPECT_NE(menu.find("   1  Infrared Satellite (raster)\r\n"), std::string::npos) << menu;
  EXPECT_NE(menu.find("   4  Winds Aloft FL240 (vector)\r\n"), std::string::npos) << menu;
  const std::string map = Say("1\r");
  // The record and "MAIN MENU" are searched for only after the '\x11' start, so the menu text sent
  // before the map cannot match.
  const size_t dc1 = map.find('\x11');
  ASSERT_NE(dc1, std::string::npos);
  EXPECT_NE(map.find("\xF0\x02", dc1), std::string::npos);
  EXPECT_NE(map.find("MAIN MENU", dc1), std::string::npos) << "the menu comes back after it";
}

TEST_F(ServiceMapsTest, VectorMapWaitsAtItsContinue) {
  LogOn('D');
  Say("3\r");
  // Choice 3 in the map menu is a vector map. Its first reply stops with "CONTINUE:" as its last
  // nine characters.
  const std::string first = Say("3\r");
  ASSERT_NE(first.find('\x1D'), std::string::npos);
  EXPECT_EQ(first.substr(first.size() - 9), "CONTINUE:");
  // A byte other than CR at the continue prompt gets no answer at all.
  EXPECT_EQ(Say("x"), "") << "only a CR goes on";
  const std::string rest = Say("\r");
  EXPECT_NE(rest.find('\x02'), std::string::npos);
  EXPECT_NE(rest.find("MAIN MENU"), std::string::npos);
}

TEST_F(ServiceMapsTest, NoMapsForATextCaller) {
  LogOn('C');
  const std::string answer = Say("3\r");
  EXPECT_NE(answer.find("Graphics were not requested"), std::string::npos);
  EXPECT_EQ(answer.find('\x11'), std::string::npos);
  EXPECT_NE(answer.find("MAIN MENU"), std::string::npos);
}

TEST_F(ServiceMapsTest, MBackAndUnknownChoices) {
  LogOn('D');
  Say("3\r");
  // 9 is not on the map menu, and M returns to the main menu.
  EXPECT_NE(Say("9\r").find("Invalid selection."), std::string::npos);
  EXPECT_NE(Say("M\r").find("MAIN MENU"), std::string::npos);
}

} // namespace
