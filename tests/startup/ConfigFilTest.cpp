#include "StartupFixture.h"

#include <fstream>

#include "platform/TextScreen.h"
#include "toolkit/Windows.h"

namespace {

struct Case {
  const char* Name;
  const char* Contents; // nullptr: no CONFIG.FIL
  uint8_t From;         // text mode before the start
  bool Direct;
  uint8_t Mode;
};

const Case Cases[] = {
    {"shipped letters", "DC\r\n", 2, true, 3},
    {"black and white", "DB\r\n", 3, true, 2},
    {"BIOS output, colour", "BC\r\n", 2, false, 3},
    {"any other colour letter", "DX\r\n", 2, true, 2},
    {"one letter only", "D\r\n", 3, true, 3},
    {"more than two letters", "DBC\r\n", 3, true, 2},
    {"lower-case letters", "bc\r\n", 2, false, 2},
    {"lower-case d", "dC\r\n", 2, false, 3},
    {"only the first line counts", "XX\r\nDB\r\n", 3, false, 3},
    {"empty first line", "\r\nDC\r\n", 2, false, 2},
    {"monochrome stays in colour", "DC\r\n", 7, true, 7},
    {"monochrome stays in black and white", "DB\r\n", 7, true, 7},
    {"missing", nullptr, 2, true, 2},
};

class ConfigFilTest : public StartupTest {};

TEST_F(ConfigFilTest, DisplayLetters) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove(File("CONFIG.FIL"));
    if (c.Contents) WriteBytes("CONFIG.FIL", c.Contents);
    SetTextMode(c.From);
    InitScreen();
    EXPECT_EQ(DirectVideo, c.Direct);
    EXPECT_EQ(CurrentTextMode(), c.Mode);
  }
}

// Bytes this process has read so far, through any call.
uint64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

// Only the first two letters count: a first line of megabytes is cut, and
// the rest of the file is never read.
TEST_F(ConfigFilTest, OverLongLineReadsOnlyItsStart) {
  WriteBytes("CONFIG.FIL", "BB" + std::string(4 << 20, 'C') + "\r\nDC\r\n");
  SetTextMode(3);
  const uint64_t before = BytesRead();
  InitScreen();
  EXPECT_LT(BytesRead() - before, 64u << 10);
  EXPECT_FALSE(DirectVideo);
  EXPECT_EQ(CurrentTextMode(), 2);
}

TEST_F(ConfigFilTest, ShippedFileHoldsDirectColour) {
  std::ifstream in(VELTRAN_SOURCE_DIR "/data/CONFIG.FIL", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "DC\r\n");
}

} // namespace
