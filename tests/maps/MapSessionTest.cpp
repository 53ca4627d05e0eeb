/*
 * Runs RunMapSession against FakePort, whose queued bytes stand for what the line has received.
 * Each test checks what the session sends back, how a vector or raster map ends, or that the text
 * screen and cursor set up in SetUp come back. Every test that checks the sent bytes expects them
 * to start with 0x13 and then 0x11.
 */
#include "maps/MapSession.h"

#include <cstring>
#include <deque>

#include "MapFixture.h"
#include "platform/Console.h"
#include "platform/TextScreen.h"
#include "toolkit/Windows.h"

namespace {

// The kit as the session sees it: bytes waiting, bytes sent, the line's state.
class FakePort : public MapPort {
public:
  // An empty queue returns false rather than waiting, so the session has to keep polling.
  bool TryReceive(uint8_t& byte) override {
    if (Waiting.empty()) return false;
    byte = Waiting.front();
    Waiting.pop_front();
    return true;
  }
  void Send(uint8_t byte) override { Sent.push_back(byte); }
  bool LineUp() const override { return Up; }
  void Add(const Bytes& bytes) { Waiting.insert(Waiting.end(), bytes.begin(), bytes.end()); }
  std::deque<uint8_t> Waiting;
  Bytes Sent;
  bool Up = true;
};

class SessionTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    InitScreen();
    UseAdapter(AdapterKind::Vga);
    // A terminal screen to come back to.
    Window(1, 2, 80, 23);
    TextBackground(Blue);
    TextColor(White);
    ClrScr();
    Write("WEATHER TEXT BEFORE THE MAP");
    GotoXY(7, 5);
  }
  void ExpectTextScreenBack(const TextScreen& before) {
    EXPECT_FALSE(GraphicsOpen());
    EXPECT_EQ(std::memcmp(before.Cells, Screen().Cells, sizeof before.Cells), 0) << ScreenDump();
    EXPECT_EQ(WhereX(), 7);
    EXPECT_EQ(WhereY(), 5);
  }
  FakePort port;
};

const Bytes Line = {0x20, 0x60, 0x20, 0x40, 0x38, 0x6B, 0x3F, 0x5F};

TEST_F(SessionTest, EscEndsAVectorMapAndTheTextScreenComesBack) {
  const TextScreen before = Screen();
  port.Add(Line);
  bool drawn = false;
  SetIdleHook([&] {
    // The drawn flag makes sure Esc is pushed only once, after the pixel at 638,20 turns colour
    // 15.
    if (!drawn && GraphicsOpen() && GetPixel(638, 20) == 15) {
      drawn = true;
      PushKey(27);
    }
  });
  RunMapSession(port, MapKind::Vector);
  SetIdleHook(nullptr);
  EXPECT_TRUE(drawn);
  ExpectTextScreenBack(before);
  EXPECT_EQ(port.Sent, (Bytes{0x13, 0x11}));
}

TEST_F(SessionTest, ContinueIsAnsweredInVectorMapsOnly) {
  Bytes stream = {0x1F};
  for (char c : std::string("CONTINUE:"))
    stream.push_back(static_cast<uint8_t>(c));
  stream.push_back(0x02);
  port.Add(stream);
  RunMapSession(port, MapKind::Vector);
  // In a vector map, the CONTINUE: text is answered with 0x0D.
  EXPECT_EQ(port.Sent, (Bytes{0x13, 0x11, 0x0D}));

  port.Sent.clear();
  // The raster run gets the same text without its first and last byte, followed by bytes of its
  // own. Enter is scripted for it, and nothing past the opening pair is sent.
  Bytes raster(stream.begin() + 1, stream.end() - 1);
  raster.push_back(0);
  raster.push_back(0xF0);
  raster.push_back(0x02);
  port.Add(raster);
  ScriptPcKeys("\r");
  RunMapSession(port, MapKind::Raster);
  EXPECT_EQ(port.Sent, (Bytes{0x13, 0x11}));
}

TEST_F(SessionTest, KeysGoToTheServiceDuringAMap) {
  port.Add(Line);
  ScriptPcKeys(std::string("a\0\x3B", 3));
  int turns = 0;
  SetIdleHook([&] {
    if (++turns == 400) PushKey(27);
  });
  RunMapSession(port, MapKind::Vector);
  SetIdleHook(nullptr);
  // Typed keys are passed on as typed, an extended key as its 0 byte and then its code. The Esc
  // that ends the map after 400 idle turns is not sent.
  EXPECT_EQ(port.Sent, (Bytes{0x13, 0x11, 'a', 0, 0x3B}));
}

TEST_F(SessionTest, RasterMapEndsAtThePromptAndSaveSetsTheFlag) {
  const TextScreen before = Screen();
  Bytes map = {0xF0, 0x04, 0x0A, 0x3C, 0x00, 0xF0, 0x02};
  port.Add(map);
  // S at the prompt saves the map, which sets MapSavedFlag and writes NEWFILE.FIL.
  ScriptPcKeys("xS");
  RunMapSession(port, MapKind::Raster);
  EXPECT_TRUE(MapSavedFlag);
  EXPECT_TRUE(Exists("NEWFILE.FIL"));
  ExpectTextScreenBack(before);
}

TEST_F(SessionTest, ALineThatDropsEndsTheMap) {
  const TextScreen before = Screen();
  port.Add({0xF0, 0x04, 0x0A});
  int turns = 0;
  SetIdleHook([&] {
    // No key ends this map: the line going down after 50 idle turns must end it and restore the
    // text screen.
    if (++turns == 50) port.Up = false;
  });
  RunMapSession(port, MapKind::Raster);
  SetIdleHook(nullptr);
  ExpectTextScreenBack(before);
}

} // namespace
