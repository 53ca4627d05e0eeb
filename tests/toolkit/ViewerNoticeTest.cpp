// What the user sees while the viewer works between two keys: the notice
// boxes and the disk message, taken at each screen update.
#include "ViewerTestFixture.h"

#include <set>

#include "platform/Frontend.h"
#include "platform/Headless.h"

namespace {

// The headless front-end that also keeps the screen at every update.
struct ShownScreens : Frontend {
  std::unique_ptr<Frontend> Inner = MakeHeadlessFrontend();
  std::vector<TextScreen>* Shown = nullptr;
  void Present() override {
    Shown->push_back(Screen());
    Inner->Present();
  }
  bool WaitInput(int timeoutMs, const pollfd* fds, int count) override {
    return Inner->WaitInput(timeoutMs, fds, count);
  }
  void SpeakerChanged(unsigned hz) override { Inner->SpeakerChanged(hz); }
};

class ViewerNoticeTest : public ViewerTest {
protected:
  void SetUp() override {
    ViewerTest::SetUp();
    auto owned = std::make_unique<ShownScreens>();
    owned->Shown = &Shown;
    InstallFrontend(std::move(owned));
  }
  // Text of a screen row (from 1), columns from..to (from 1).
  static std::string Text(const TextScreen& s, int row, int from, int to) {
    std::string t;
    for (int c = from; c <= to; ++c)
      t += static_cast<char>(s.Cells[row - 1][c - 1].Ch);
    return t;
  }
  std::vector<TextScreen> Shown;
};

struct NoticeCase {
  const char* Name;
  uint8_t Key;
  std::string Text;
  uint8_t Left, Top;
  uint16_t W;
  uint8_t H;
};

TEST_F(ViewerNoticeTest, BoxPlaceSizeAndColours) {
  const NoticeCase cases[] = {
      {"search in the default window", Scan::F3, "SEARCHING", 5, 3, 68, 16},
      {"page print in the help window", Scan::F8, "PRINTING", 18, 3, 57, 16},
      {"file print in the review window", Scan::F7, "PRINTING", 1, 2, 76, 17},
  };
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteHostFile("REPORT.TXT", Numbered(1, 60));
    ASSERT_EQ(Printer.Open("C:\\PRINTER.OUT", DosFile::Write), 0);
    ViewArgs a;
    a.Left = c.Left;
    a.Top = c.Top;
    a.W = c.W;
    a.H = c.H;
    Shown.clear();
    Run({Ext(c.Key)}, a);
    const int len = static_cast<int>(c.Text.size());
    const int ia = c.W / 2 - len / 2 - 1, ir = c.H / 2 - 1;
    // Interior column k is screen column Left + k, interior row k screen row Top + k.
    const int col = c.Left + ia + 1, row = c.Top + ir;
    const std::string across(len, '\xCD');
    bool seen = false;
    for (const TextScreen& s : Shown) {
      if (Text(s, row + 1, col + 1, col + len) != c.Text) continue;
      seen = true;
      EXPECT_EQ(Text(s, row, col, col + len + 1), "\xC9" + across + "\xBB");
      EXPECT_EQ(Text(s, row + 1, col, col + len + 1), "\xBA" + c.Text + "\xBA");
      EXPECT_EQ(Text(s, row + 2, col, col + len + 1), "\xC8" + across + "\xBC");
      for (int r = row; r <= row + 2; ++r)
        for (int k = col; k <= col + len + 1; ++k) {
          const bool text = r == row + 1 && k > col && k <= col + len;
          EXPECT_EQ(s.Cells[r - 1][k - 1].Attr, text ? 0xF0 : 0x70) << r << "," << k;
        }
      break;
    }
    EXPECT_TRUE(seen);
  }
}

struct DiskCase {
  const char* Name;
  uint8_t Left, Top;
  uint16_t W;
  uint8_t H;
};

TEST_F(ViewerNoticeTest, ReadingDiskShowsOnTheSeparatorWhileTheBufferIsRead) {
  const DiskCase cases[] = {
      {"default window", 5, 3, 68, 16},
      {"help window", 18, 3, 57, 16},
      {"review window", 1, 2, 76, 17},
  };
  for (const DiskCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ViewerWindow.Left = c.Left;
    ViewerWindow.Top = c.Top;
    ViewerWindow.Width = c.W + 2;
    ViewerWindow.Height = c.H;
    WriteHostFile("REPORT.TXT", Numbered(1, 2000));
    ViewArgs a;
    a.Left = c.Left;
    a.Top = c.Top;
    a.W = c.W;
    a.H = c.H;
    Shown.clear();
    const auto shots = Run({Ext(Scan::End)}, a);
    // PutText column left + W - 15 counts from 0; the separator is row top + H + 1.
    const int col = c.Left + c.W - 14, row = c.Top + c.H + 1;
    const uint8_t frame = Magenta * 16 + Yellow;
    int seen = 0;
    for (const TextScreen& s : Shown)
      if (Text(s, row, col, col + 15) == " Reading Disk...") {
        ++seen;
        for (int k = col; k <= col + 15; ++k)
          EXPECT_EQ(s.Cells[row - 1][k - 1].Attr, frame) << k;
      }
    EXPECT_EQ(seen, 2); // the first view and End
    for (const ViewerShot& s : shots)
      EXPECT_EQ(Text(s.Screen, row, col, col + 15), std::string(16, '\xCD'));
  }
}

TEST_F(ViewerNoticeTest, SearchShowsItsProgressOnTheScrollBar) {
  WriteHostFile("REPORT.TXT", Numbered(1, 400));
  Run({Ext(Scan::F3)});
  std::set<int> rows;
  for (const TextScreen& s : Shown) {
    if (Text(s, 11, 36, 44) != "SEARCHING") continue;
    for (int i = 1; i <= 16; ++i)
      if (s.Cells[3 + i - 1][74].Attr == 0x70) rows.insert(i);
  }
  // The marker walks down the bar while the lines are tested.
  EXPECT_GE(rows.size(), 10u);
}

} // namespace
