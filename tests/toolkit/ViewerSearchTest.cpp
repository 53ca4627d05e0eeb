// The mark keys: next and previous line holding the mark text.
#include "ViewerTestFixture.h"

namespace {

std::string Marked(int count, std::initializer_list<int> marked, const std::string& mark) {
  std::string text;
  char line[32];
  for (int i = 1; i <= count; ++i) {
    // %03d keeps every label eight characters long, so the first eight cells of a row name the
    // line.
    std::snprintf(line, sizeof line, "Line %03d", i);
    text += line;
    if (std::find(marked.begin(), marked.end(), i) != marked.end()) text += " " + mark + " x";
    text += "\r\n";
  }
  return text;
}

// Name becomes the suffix of the test name. Mark is both written into the file and passed as the
// text the viewer searches for.
struct SearchCase {
  const char* Name;
  std::string Mark;
};

class ViewerSearchTest : public ViewerTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ViewerSearchTest, ForwardAndBackwardFoundAndNot) {
  const SearchCase& c = GetParam();
  WriteHostFile("REPORT.TXT", Marked(60, {10, 30}, c.Mark));
  ViewArgs a;
  a.Mark = c.Mark;
  // Shot i is taken after key i - 1, so top(1) shows the page after the first F3.
  const auto shots = Run({Ext(Scan::F3), Ext(Scan::F3), Ext(Scan::F3), Ext(Scan::F4), Ext(Scan::F4),
                          Ext(Scan::F4), Ext(Scan::F4)},
                         a);
  auto top = [&](size_t i) { return Row(shots[i], 1).substr(0, 8); };
  EXPECT_EQ(top(1), "Line 010");
  EXPECT_EQ(top(2), "Line 030");
  EXPECT_EQ(top(3), "Line 045"); // no further mark: the last page
  EXPECT_EQ(Row(shots[3], 16), "Line 060");
  EXPECT_EQ(top(4), "Line 030");
  EXPECT_EQ(top(5), "Line 010");
  EXPECT_EQ(top(6), "Line 001"); // no earlier mark: the first page
  EXPECT_EQ(top(7), "Line 001"); // from line 1 nothing happens
  uint8_t marker = 0;
  EXPECT_EQ(BarRow(shots[2], marker), 10); // trunc(30 * 16 / (61 - 16))
  EXPECT_EQ(marker, 18);
  // Searches that find nothing still make no sound.
  for (size_t i = 1; i < shots.size(); ++i)
    EXPECT_EQ(shots[i].Tones, shots[0].Tones) << i;
}

// One case uses a multi-character mark and the other a single byte.
INSTANTIATE_TEST_SUITE_P(Marks, ViewerSearchTest,
                         ::testing::Values(SearchCase{"session", "- Access on:"},
                                           SearchCase{"topic", "\xFA"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ViewerTest, SearchIsCaseSensitiveAndSeesTheWholeLine) {
  // The mark lies beyond the shown width and behind a tab.
  WriteHostFile("REPORT.TXT", "top\r\n- access on:\r\n" + std::string(100, '.') +
                                  "- Acc\tess on:\r\n" + Numbered(4, 40));
  // The lowercase second line must not match. The tab in the third line is dropped, so that line
  // reads 100 dots followed by the mark, far past the 68 shown cells.
  const auto shots = Run({Ext(Scan::F3)});
  EXPECT_EQ(Row(shots[1], 1), std::string(67, '.') + "\xAF");
}

TEST_F(ViewerTest, ForwardSearchFromTheLastPageTestsOnlyTheTopLine) {
  WriteHostFile("REPORT.TXT", Marked(40, {38}, "- Access on:"));
  const auto shots = Run({Ext(Scan::End), Ext(Scan::F3)});
  EXPECT_EQ(Rows(shots[2]), Rows(shots[1]));
  EXPECT_EQ(Row(shots[2], 1), "Line 025");
}

} // namespace
