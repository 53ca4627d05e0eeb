/*
 * Tests FindFirst and FindNext over a small C: tree. The tree holds upper- and lower-case names, a
 * name with no extension, a dot file and a folder. All walks a search to its end and joins the
 * names, marking folders with "/". It checks that a search ends with 18 once it runs out, or with
 * 3 when FindFirst itself failed and the caller asked for that code.
 */
#include "DosTestFolder.h"
#include "platform/Dos.h"

namespace {

class DosFind : public DosTestFolder {
protected:
  void SetUp() override {
    DosTestFolder::SetUp();
    Put("c/MAP1.PIC", "12345");
    Put("c/map2.pic", "");
    Put("c/NOTE.TXT", "");
    Put("c/README", "");
    Put("c/.hidden.pic", "");
    Put("c/MAPS/X.PIC", "");
  }
  std::string All(const std::string& pattern, uint8_t attr, int* first = nullptr) {
    DosSearchRec rec;
    std::string names;
    int e = FindFirst(pattern, attr, rec);
    if (first) *first = e;
    for (; e == 0; e = FindNext(rec))
      names += rec.Name + (rec.Attr & 0x10 ? "/ " : " ");
    EXPECT_EQ(e, first && *first == 3 ? 3 : 18);
    return names;
  }
};

TEST_F(DosFind, MatchesWildcardsLikeDos) {
  struct Case {
    const char* Pattern;
    uint8_t Attr;
    const char* Names;
  } cases[] = {
      {"*.PIC", 0, "MAP1.PIC map2.pic "},
      {"C:\\*.pic", 0, "MAP1.PIC map2.pic "},
      {"MAP?.PIC", 0, "MAP1.PIC map2.pic "},
      {"MAP1?.PIC", 0, "MAP1.PIC "},      // "?" also matches the end of the name
      {"M*X.*", 0, "MAP1.PIC map2.pic "}, // what follows "*" is ignored
      {"*.*", 0, "MAP1.PIC NOTE.TXT README map2.pic "},
      {"*.*", 0x10, "MAP1.PIC MAPS/ NOTE.TXT README map2.pic "},
      {"*", 0, "README "},
      {"n*.t?t", 0, "NOTE.TXT "},
      {"\\MAPS\\*.PIC", 0, "X.PIC "},
      {"NONE.*", 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(All(c.Pattern, c.Attr), c.Names) << c.Pattern;
}

TEST_F(DosFind, ReportsSizeTimeAndMissingFolder) {
  DosSearchRec rec;
  ASSERT_EQ(FindFirst("MAP1.PIC", 0, rec), 0);
  // Size is the byte count, and Attr 0 marks a plain file.
  EXPECT_EQ(rec.Size, 5u);
  EXPECT_EQ(rec.Attr, 0);
  // The file was just written, so its packed time is later than 2000.
  EXPECT_GT(rec.Time, PackDosTime(2000, 1, 1, 0, 0, 0));
  EXPECT_EQ(FindNext(rec), 18);
  // A missing folder and an unmapped drive both give 3 from FindFirst.
  EXPECT_EQ(FindFirst("C:\\MISSING\\*.PIC", 0, rec), 3);
  EXPECT_EQ(FindFirst("Q:\\*.PIC", 0, rec), 3);
}

} // namespace
