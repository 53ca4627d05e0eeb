// Copying one file and one attempt's files: progress lines, the retry
// question, the completion rule, the old settings file, stamps and modes.
#include <sys/stat.h>

#include <chrono>
#include <iterator>

#include "InstallerFixture.h"
#include "platform/TextScreen.h"
#include "toolkit/TextUtil.h"

namespace {

class CopyTest : public InstallerTest {
protected:
  void SetUp() override {
    InstallerTest::SetUp();
    std::filesystem::create_directories(Root + "/c/DEST");
  }
  // Row n of the copying window's interior.
  static std::string CopyingRow(int n) { return TrimRight(ScreenText(10 + n, 4, 73)); }
  // Answers the retry question with the key once it shows; before is run first.
  void AnswerRetry(uint8_t key, std::function<void()> before = nullptr) {
    OnIdle = [this, key, before] {
      if (Answered || ScreenText(18).find(RetryQuestion) == std::string::npos) return;
      Answered = true;
      if (before) before();
      PushKey(key);
    };
  }
  std::string RetryQuestion;
  bool Answered = false;
};

struct DotsCase {
  size_t Size;
  const char* Dots;
};

class Dots : public CopyTest, public ::testing::WithParamInterface<DotsCase> {};

TEST_P(Dots, OneBeforeEachRead) {
  Put("a/VELTRANO.BAT", std::string(GetParam().Size, 'x'));
  StartCopying("C:\\DEST");
  EXPECT_TRUE(CopyOneFile(1));
  EXPECT_EQ(CopyingRow(1),
            std::string("Copying VELTRANO.BAT from A to C:\\DEST") + GetParam().Dots);
  EXPECT_EQ(Get("c/DEST/VELTRANO.BAT").size(), GetParam().Size);
  EXPECT_EQ(Screen().CursorRow, 12); // the line was ended
}

INSTANTIATE_TEST_SUITE_P(Sizes, Dots,
                         ::testing::Values(DotsCase{0, "."}, DotsCase{4096, ".."},
                                           DotsCase{10000, "...."}));

// Only Quit gives up: R, and Esc too, try the diskette again.
class RetryKey : public CopyTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(RetryKey, ReadsTheSourceOnceItIsThere) {
  RetryQuestion = "Unable to Read Source Diskette [R]";
  AnswerRetry(GetParam(), [this] { Put("a/VELTRANO.BAT", "launcher"); });
  StartCopying("C:\\DEST");
  EXPECT_TRUE(CopyOneFile(1));
  EXPECT_TRUE(Answered);
  EXPECT_TRUE(Seen("R - Retry, Q - Quit"));
  EXPECT_EQ(Get("c/DEST/VELTRANO.BAT"), "launcher");
}

INSTANTIATE_TEST_SUITE_P(Keys, RetryKey, ::testing::Values('R', 'r', 27));

TEST_F(CopyTest, QuitGivesUpTheFile) {
  RetryQuestion = "Unable to Read Source Diskette [R]";
  AnswerRetry('Q');
  StartCopying("C:\\DEST");
  EXPECT_FALSE(CopyOneFile(1));
  EXPECT_TRUE(Answered);
  EXPECT_FALSE(Exists("c/DEST/VELTRANO.BAT"));
  EXPECT_EQ(CopyingRow(1), "Copying VELTRANO.BAT from A to C:\\DEST");
}

TEST_F(CopyTest, FailedCreateIsOfferedForRetry) {
  Put("a/VELTRANO.BAT", "launcher");
  std::filesystem::create_directories(Root + "/c/DEST/VELTRANO.BAT"); // a folder in the way
  RetryQuestion = "Unable to Create/Write File. [R]";
  AnswerRetry('R', [this] { std::filesystem::remove(Root + "/c/DEST/VELTRANO.BAT"); });
  StartCopying("C:\\DEST");
  EXPECT_TRUE(CopyOneFile(1));
  EXPECT_TRUE(Answered);
  EXPECT_EQ(Get("c/DEST/VELTRANO.BAT"), "launcher");
}

// A source letter changed after the destination was checked can still name
// the destination's folder: the file is already in place and stays whole.
TEST_F(CopyTest, FileAlreadyInPlaceIsLeftWhole) {
  HostSettings().Drives['A'] = Root + "/c/DEST";
  Put("c/DEST/VELTRANO.BAT", "launcher");
  StartCopying("C:\\DEST");
  EXPECT_TRUE(CopyOneFile(1));
  EXPECT_EQ(Get("c/DEST/VELTRANO.BAT"), "launcher");
  EXPECT_FALSE(Seen("Unable to"));
}

// A link in the destination folder is replaced by the copy; whatever it
// pointed at stays as it was.
TEST_F(CopyTest, LinkInTheFolderIsReplacedNotFollowed) {
  Put("a/VELTRANO.BAT", "launcher");
  Put("outside/KEEP.BAT", "not ours");
  for (const char* target : {"/outside/KEEP.BAT", "/outside/MISSING.BAT"}) {
    SCOPED_TRACE(target);
    const std::string link = Root + "/c/DEST/VELTRANO.BAT";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(Root + target, link);
    StartCopying("C:\\DEST");
    EXPECT_TRUE(CopyOneFile(1));
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Get("c/DEST/VELTRANO.BAT"), "launcher");
    EXPECT_EQ(Get("outside/KEEP.BAT"), "not ours");
    EXPECT_FALSE(Exists("outside/MISSING.BAT"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Root + "/c/DEST"), {}), 1);
  }
}

// A copy killed half-way left its temporary beside the file: the next
// installation removes it.
TEST_F(CopyTest, TemporaryOfAKilledCopyIsRemoved) {
  Put("a/VELTRANO.BAT", "launcher");
  const std::string left = Root + "/c/DEST/.VELTRANO.BAT.k1LLed";
  Put("c/DEST/.VELTRANO.BAT.k1LLed", "half");
  std::filesystem::last_write_time(left, std::filesystem::file_time_type::clock::now() -
                                             std::chrono::hours(1));
  StartCopying("C:\\DEST");
  EXPECT_TRUE(CopyOneFile(1));
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_EQ(Get("c/DEST/VELTRANO.BAT"), "launcher");
}

struct CompletionCase {
  const char* Missing; // a required file not on the diskette, Quit at its question
  bool Optional;       // the three optional files are on the diskette
  uint16_t Count;
  bool Complete;
};

class Completion : public CopyTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(Completion, AtLeastEighteenFilesCopied) {
  PutRequiredFiles();
  if (*GetParam().Missing) std::filesystem::remove(Root + "/a/" + GetParam().Missing);
  if (GetParam().Optional)
    for (int n = RequiredFileCount + 1; n <= InstallFileCount; ++n)
      Put(std::string("a/") + InstallFileList[n], "optional");
  ScriptKeys("Q");
  StartCopying("C:\\DEST");
  CopyAllFiles();
  EXPECT_EQ(CopyCount, GetParam().Count);
  EXPECT_EQ(CopyingComplete(), GetParam().Complete);
  EXPECT_EQ(Exists("c/DEST/REZEDOR.PIC"), GetParam().Optional);
}

INSTANTIATE_TEST_SUITE_P(Rule, Completion,
                         ::testing::Values(CompletionCase{"", false, 19, true},
                                           CompletionCase{"LITT.CHR", false, 18, false},
                                           CompletionCase{"LITT.CHR", true, 21, true},
                                           CompletionCase{"VELTRANO.BAT", true, 4, false}));

TEST_F(CopyTest, OldSettingsGoEvenWithoutNewOnes) {
  PutRequiredFiles();
  Put("c/DEST/VELTRANO.DEF", "old settings");
  StartCopying("C:\\DEST");
  CopyAllFiles();
  EXPECT_FALSE(Exists("c/DEST/VELTRANO.DEF"));

  Put("c/DEST/VELTRANO.DEF", "old settings");
  Put("a/VELTRANO.DEF", "diskette settings");
  CopyAllFiles();
  EXPECT_EQ(Get("c/DEST/VELTRANO.DEF"), "diskette settings");
}

TEST_F(CopyTest, CopiesKeepDateTimeAndMode) {
  const uint32_t stamp = PackDosTime(1990, 6, 15, 10, 20, 30);
  const mode_t modes[] = {0755, 0644};
  for (int n = 1; n <= 2; ++n) {
    Put(std::string("a/") + InstallFileList[n], "body");
    DosFile f;
    ASSERT_EQ(f.Open(std::string("A:") + InstallFileList[n], DosFile::ReadWrite), 0);
    f.SetTime(stamp);
    f.Close();
    chmod((Root + "/a/" + InstallFileList[n]).c_str(), modes[n - 1]);
  }
  StartCopying("C:\\DEST");
  for (int n = 1; n <= 2; ++n) {
    ASSERT_TRUE(CopyOneFile(n));
    DosFile f;
    ASSERT_EQ(f.Open(std::string("C:\\DEST\\") + InstallFileList[n], DosFile::Read), 0);
    uint32_t copied = 0;
    f.GetTime(copied);
    EXPECT_EQ(copied, stamp) << InstallFileList[n];
    struct stat st;
    ASSERT_EQ(stat((Root + "/c/DEST/" + InstallFileList[n]).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, modes[n - 1]) << InstallFileList[n];
  }
}

} // namespace
