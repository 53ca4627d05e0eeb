// Whole runs of the installer: the form, its checks, the continue question
// and the attempts that follow.
#include "InstallerFixture.h"
#include "installer/Vsetup.h"
#include "platform/Console.h"
#include "platform/Speaker.h"
#include "platform/TextScreen.h"
#include "toolkit/TextUtil.h"

namespace {

class RunTest : public InstallerTest {};

TEST_F(RunTest, InstallsEveryRequiredFileAndShowsTheClosingText) {
  PutRequiredFiles();
  Keys("{Enter}{Enter}{~}Y ");
  EXPECT_EQ(RunVsetup(), 0);
  // InstallFileList counts from 1 up to RequiredFileCount, and each installed file must hold its
  // own name as content, so an empty or swapped copy fails.
  for (int n = 1; n <= RequiredFileCount; ++n)
    EXPECT_EQ(Get(std::string("c/VELTRANO/") + InstallFileList[n]), InstallFileList[n]);
  // A run that succeeds leaves no VELTRANO.LOG in the destination.
  EXPECT_FALSE(Exists("c/VELTRANO/VELTRANO.LOG"));
  EXPECT_TRUE(Seen("Do you want to Continue?"));
  EXPECT_TRUE(Seen(" Installation Complete "));
  EXPECT_TRUE(Seen(" Veltrano Version 2.2 is now installed on your hard disk"));
  EXPECT_TRUE(Seen(" then type: CD C:\\VELTRANO and Press ENTER or RETURN."));
  EXPECT_TRUE(Seen("experience any problems or have any comments.  We want to know!"));
  EXPECT_TRUE(Seen("Press any Key To Exit"));
}

TEST_F(RunTest, KeepsTheDestinationCurrentWhenItExisted) {
  PutRequiredFiles();
  // The destination folder exists before the run, and afterwards the emulated current directory
  // must be that folder.
  std::filesystem::create_directories(Root + "/c/VELTRANO");
  Keys("{F10}{~} ");
  EXPECT_EQ(RunVsetup(), 0);
  EXPECT_EQ(GetCurrentDir(), "C:\\VELTRANO");
  // F10 on the source field checks it and installs without the question.
  EXPECT_FALSE(Seen("Do you want to Continue?"));
  EXPECT_TRUE(Exists("c/VELTRANO/LITT.CHR"));
}

// A function key other than F10 does not end the form: a beep, and the
// editing goes on in the same field.
TEST_F(RunTest, OtherFunctionKeysBeepAndEditingGoesOn) {
  PutRequiredFiles();
  // F3 comes first on the source field, then F10 ends the form as in the test above.
  Keys("{F3}{~}{F10}{~} ");
  EXPECT_EQ(RunVsetup(), 0);
  int beeps = 0;
  for (const Tone& t : SpeakerLog())
    beeps += t.Hz == 500;
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(Exists("c/VELTRANO/LITT.CHR"));
}

struct AnswerCase {
  const char* Keys;
  bool Installs;
};

// Each case types a continue answer, and Installs tells whether the run must copy the files and
// show the closing text.
class ContinueQuestion : public InstallerTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ContinueQuestion, YInstallsNLeaves) {
  PutRequiredFiles();
  Keys(GetParam().Keys);
  EXPECT_EQ(RunVsetup(), 0);
  EXPECT_TRUE(Seen("Y - Yes, N - No"));
  EXPECT_EQ(Exists("c/VELTRANO/VELTRAN.EXE"), GetParam().Installs);
  EXPECT_EQ(Seen(" Installation Complete "), GetParam().Installs);
}

// The X case must not install, and Esc is not taken as No: after it, Y still installs.
INSTANTIATE_TEST_SUITE_P(Answers, ContinueQuestion,
                         ::testing::Values(AnswerCase{"{Enter}{Enter}{~}Y ", true},
                                           AnswerCase{"{Enter}{Enter}{~}N", false},
                                           AnswerCase{"{Enter}{Enter}{~}X{Esc}N", false},
                                           AnswerCase{"{Enter}{Enter}{~}{Esc}Y ", true}));

struct RefusedCase {
  const char* Keys;
  const char* Message;
  const char* Shown; // the form as it stands behind the message
};

class FieldChecks : public InstallerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(FieldChecks, RefuseWithTheirMessage) {
  PutRequiredFiles();
  Keys(GetParam().Keys);
  EXPECT_EQ(RunVsetup(), 0);
  // A case passes only if a single screen holds both the message with its prompt and the Shown
  // text, so the message is checked against the field state behind it.
  bool together = false;
  for (const std::string& s : Screens)
    together |= s.find(GetParam().Message + std::string(" - Press any key to Continue")) !=
                    std::string::npos &&
                s.find(GetParam().Shown) != std::string::npos;
  EXPECT_TRUE(together) << GetParam().Message;
  EXPECT_FALSE(Seen("Do you want to Continue?"));
  // A refused form creates nothing on C:, neither the X folder nor the VELTRANO folder.
  EXPECT_FALSE(Exists("c/X"));
  EXPECT_FALSE(Exists("c/VELTRANO"));
}

// A source of C and an emptied source are refused as not A or B. A destination on the source
// drive, typed as B:\X or in lower case as a:\x, is refused as the same as the source and shows
// upper-cased in its field.
INSTANTIATE_TEST_SUITE_P(
    Messages, FieldChecks,
    ::testing::Values(RefusedCase{"C{~} {Esc}", "Must enter A or B.", "Source    [C]"},
                      // F10 checks the field it leaves too
                      RefusedCase{"{CEnd}{F10}{~} {Esc}", "Must enter A or B.", "Source    [ ]"},
                      RefusedCase{"B{CEnd}B:\\X{Enter}{~} {Esc}",
                                  "Source and Destination cannot be same",
                                  "Destination    [B:\\X "},
                      RefusedCase{"{Enter}{CEnd}a:\\x{Enter}{~} {Esc}",
                                  "Source and Destination cannot be same",
                                  "Destination    [A:\\X "}));

// The installed copy of the program started from its own folder: A: and the
// destination are one folder, and copying a file onto itself would empty it.
TEST_F(RunTest, RefusesTheInstallSetFolderAsDestination) {
  // Drive A: is mapped onto the destination folder itself, which already holds every required
  // file.
  HostSettings().Drives['A'] = Root + "/c/VELTRANO";
  std::filesystem::create_directories(Root + "/c/VELTRANO");
  for (int n = 1; n <= RequiredFileCount; ++n)
    Put(std::string("c/VELTRANO/") + InstallFileList[n], InstallFileList[n]);
  // The typed destination is lower case and ends with a backslash, yet it must still be recognised
  // as the folder behind A:.
  Keys("{Enter}{CEnd}c:\\veltrano\\{Enter}{~} {Esc}");
  EXPECT_EQ(RunVsetup(), 0);
  EXPECT_TRUE(Seen("Source and Destination cannot be same - Press any key to Continue"));
  EXPECT_FALSE(Seen("Do you want to Continue?"));
  // Each file must still hold its name afterwards, so nothing was copied onto itself.
  for (int n = 1; n <= RequiredFileCount; ++n)
    EXPECT_EQ(Get(std::string("c/VELTRANO/") + InstallFileList[n]), InstallFileList[n]);
}

TEST_F(RunTest, DropsBackslashesAtTheEndOfTheDestination) {
  PutRequiredFiles();
  // The typed destination ends with three backslashes, and all of them are dropped, both for the
  // copy and for the CD line of the closing text.
  Keys("{Enter}{CEnd}C:\\INST\\\\\\{Enter}{~}Y ");
  EXPECT_EQ(RunVsetup(), 0);
  EXPECT_TRUE(Exists("c/INST/VELTRAN.EXE"));
  EXPECT_TRUE(Seen(" then type: CD C:\\INST and Press ENTER or RETURN."));
}

// The longest destination makes one closing line wrap: the text then fills
// the window to its last row, and the signature there must not scroll the
// first line away.
TEST_F(RunTest, ClosingTextFitsWithTheLongestDestination) {
  PutRequiredFiles();
  // Both parent folders exist beforehand, so only the last level has to be created; compare the
  // missing-parent test below.
  std::filesystem::create_directories(Root + "/c/ABCDEFGH/ABCDEFGH");
  std::string first, last;
  // Captures the text once row 18 shows the exit prompt: columns 6 to 70 of row 4 must still hold
  // the first closing line, and row 16 the signature.
  OnIdle = [&] {
    if (ScreenText(18).find("Press any Key To Exit") == std::string::npos) return;
    first = ScreenText(4, 6, 70);
    last = ScreenText(16, 6, 70);
  };
  Keys("{Enter}{CEnd}C:\\ABCDEFGH\\ABCDEFGH\\ABCD{~}Y ");
  EXPECT_EQ(RunVsetup(), 0);
  EXPECT_EQ(TrimRight(first), " Veltrano Version 2.2 is now installed on your hard disk");
  EXPECT_NE(last.find("Korell Avionics Software, Customer Support"), std::string::npos) << last;
}

// The first screen, from the one showing the text on, that satisfies pred.
template <typename Pred>
bool SeenAfter(const std::vector<std::string>& screens, const std::string& text, Pred pred) {
  bool after = false;
  for (const std::string& s : screens) {
    // Once the text has been seen the flag stays set, so the screen that shows the text can match
    // by itself; the predicates below therefore also require the message to be gone.
    after |= s.find(text) != std::string::npos;
    if (after && pred(s)) return true;
  }
  return false;
}

TEST_F(RunTest, MissingParentReturnsToTheFormWithItsValues) {
  PutRequiredFiles();
  // After the failure, Down and Esc on the returned form end the run.
  Keys("{Enter}{CEnd}C:\\NO\\SUB{Enter}{~}Y {Down}{Esc}");
  EXPECT_EQ(RunVsetup(), 0);
  EXPECT_TRUE(Seen("Creating Subdirectory..."));
  EXPECT_TRUE(Seen("Unable to Create Subdirectory - Press any key to Continue"));
  EXPECT_TRUE(SeenAfter(Screens, "Unable to Create Subdirectory", [](const std::string& s) {
    // The form must come back with the typed destination still in its field and the error box
    // gone.
    return s.find("Unable to Create") == std::string::npos &&
           s.find("Destination    [C:\\NO\\SUB ") != std::string::npos;
  }));
  // The parent C:\NO is not left behind.
  EXPECT_FALSE(Exists("c/NO"));
}

TEST_F(RunTest, QuitDuringCopyingReturnsToTheForm) {
  PutRequiredFiles();
  // LITT.CHR is removed from the source drive so that the copying meets a read error, and Q at
  // that error quits the copying.
  std::filesystem::remove(Root + "/a/LITT.CHR");
  Keys("{Enter}{Enter}{~}YQ{Esc}");
  EXPECT_EQ(RunVsetup(), 0);
  EXPECT_TRUE(Seen("Unable to Read Source Diskette"));
  EXPECT_TRUE(SeenAfter(Screens, "Unable to Read Source Diskette", [](const std::string& s) {
    return s.find("Unable to Read") == std::string::npos &&
           s.find("Press the F10 Key to Begin") != std::string::npos;
  }));
  EXPECT_FALSE(Seen(" Installation Complete "));
  // Copying is not undone: EGAVGA.BGI is still on C: although the run was quit.
  EXPECT_TRUE(Exists("c/VELTRANO/EGAVGA.BGI"));
}

TEST_F(RunTest, LeavesTheCursorShownTwoRowsAboveWhereItWas) {
  // The cursor starts at column 7, row 12. After an Esc straight away it must be at row 10 in the
  // same column, and visible.
  GotoXY(7, 12);
  Keys("{Esc}");
  EXPECT_EQ(RunVsetup(), 0);
  EXPECT_EQ(Screen().CursorCol, 7);
  EXPECT_EQ(Screen().CursorRow, 10);
  EXPECT_FALSE(CursorHidden());
}

TEST(VsetupProgram, HostDefaultsMapTheInstallSetAndTheHome) {
  HostDefaults d = VsetupHostDefaults();
  // A: and B: must both map to the folder that holds the running test program, which is read
  // through /proc/self/exe.
  std::string self = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(d.Drives['A'], self);
  EXPECT_EQ(d.Drives['B'], self);
  const char* home = std::getenv("HOME");
  // C: is checked against HOME only when HOME is set and not empty.
  if (home && *home) {
    EXPECT_EQ(d.Drives['C'], home);
  }
  EXPECT_NE(VsetupUsageText().find("~/VELTRANO"), std::string::npos);
}

} // namespace
