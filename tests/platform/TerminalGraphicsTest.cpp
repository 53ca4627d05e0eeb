/*
 * Checks how TerminalGraphics turns the graphics page into terminal output, in the picture
 * protocol chosen by the VELTRAN_PICTURES environment variable. Each test opens a VGA page filled
 * with colour 14 and looks for escape sequences in Render's output. TearDown unsets the variable
 * so it does not reach later tests.
 */
#include "platform/TerminalGraphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Graphics.h"

namespace {

class TerminalGraphicsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetGraphics();
    OpenGraphics(AdapterKind::Vga, "");
    SetFillColour(14);
    FillBarRect(0, 0, 319, 349);
  }
  void TearDown() override { unsetenv("VELTRAN_PICTURES"); }
};

// Each case needs the first and last rows drawn at the expected cursor positions and nothing on
// the row after. For 120x60, a width of 120 gives 120 * 3 / 4 / 2 = 45 rows, and (60 - 45) / 2 =
// 7.5 centres them on rows 8 to 52.
TEST_F(TerminalGraphicsTest, SymbolsFillTheTerminalAtFourToThree) {
  setenv("VELTRAN_PICTURES", "symbols", 1);
  struct Case {
    int Cols, Rows;
    std::string First, Last, Beyond;
  } cases[] = {
      // 80x25 cells of 1:2: 25 rows high, 67 columns wide, centred.
      {80, 25, "\x1b[1;7H", "\x1b[25;7H", "\x1b[26;"},
      // A wide terminal: the height decides.
      {200, 50, "\x1b[1;34H", "\x1b[50;34H", "\x1b[51;"},
      // A tall one: the width decides (120 wide, 45 high).
      {120, 60, "\x1b[8;1H", "\x1b[52;1H", "\x1b[53;"},
  };
  for (const Case& c : cases) {
    TerminalGraphics view;
    EXPECT_EQ(view.Kind(), TerminalPictureKind::Symbols);
    view.Fit(c.Cols, c.Rows, 0, 0);
    const std::string out = view.Render();
    EXPECT_NE(out.find(c.First), std::string::npos) << c.Cols << "x" << c.Rows;
    EXPECT_NE(out.find(c.Last), std::string::npos) << c.Cols << "x" << c.Rows;
    EXPECT_EQ(out.find(c.Beyond), std::string::npos) << c.Cols << "x" << c.Rows;
  }
}

TEST_F(TerminalGraphicsTest, PicturesInTheProtocolAsked) {
  struct Case {
    const char* Setting;
    TerminalPictureKind Kind;
    std::string Marker;
  } cases[] = {{"sixels", TerminalPictureKind::Sixels, "\x1bP"},
               {"kitty", TerminalPictureKind::Kitty, "\x1b_G"}};
  for (const Case& c : cases) {
    setenv("VELTRAN_PICTURES", c.Setting, 1);
    TerminalGraphics view;
    EXPECT_EQ(view.Kind(), c.Kind);
    // The output only has to contain the protocol's introducer; its content is not checked.
    view.Fit(80, 25, 800, 500);
    EXPECT_NE(view.Render().find(c.Marker), std::string::npos) << c.Setting;
  }
}

} // namespace
