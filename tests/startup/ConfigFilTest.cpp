#include "StartupFixture.h"
#include "platform/TextScreen.h"
#include "toolkit/Windows.h"

namespace {

struct Case {
  const char* Name;
  const char* Contents; // nullptr: no CONFIG.FIL
  bool Direct;
  uint8_t Mode; // starting from mode 2
};

const Case Cases[] = {
    {"shipped letters", "DC\r\n", true, 3},
    {"lower-case letters", "bc\r\n", false, 2},
    {"empty first line", "\r\nDC\r\n", false, 2},
    {"missing", nullptr, true, 2},
};

class ConfigFilTest : public StartupTest {};

TEST_F(ConfigFilTest, DisplayLetters) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove(File("CONFIG.FIL"));
    if (c.Contents) WriteBytes("CONFIG.FIL", c.Contents);
    SetTextMode(2);
    InitScreen();
    EXPECT_EQ(DirectVideo, c.Direct);
    EXPECT_EQ(CurrentTextMode(), c.Mode);
  }
}

TEST_F(ConfigFilTest, ShippedFileHoldsDirectColour) {
  std::ifstream in(VELTRAN_SOURCE_DIR "/data/CONFIG.FIL", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "DC\r\n");
}

} // namespace
