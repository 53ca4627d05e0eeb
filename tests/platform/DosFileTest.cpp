/*
 * Tests DosFile and the file helpers against a folder that stands in for drive C:. A DosFile is
 * opened by DOS path in Read, ReadWrite, Write or Replace mode. Failures come back as DOS error
 * numbers, and a handle that is not open gives 103. Timestamps are packed with PackDosTime and,
 * after a write, are taken from the PC clock at Close. The tests also cover DosTextReader line
 * splitting, the NUL device, and the settings-file helpers ReplaceFileSafely,
 * RemoveStaleReplacements and LimitToOwner.
 */
#include "DosTestFolder.h"
#include "platform/Clock.h"
#include "platform/Dos.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <iterator>

namespace {

using DosFileTest = DosTestFolder;

TEST_F(DosFileTest, RoundTripKeepsDateAndTime) {
  // The seconds are even because a packed DOS time holds seconds in two-second steps, so 8
  // survives the round trip exactly.
  const uint32_t stamp = PackDosTime(1991, 1, 5, 7, 3, 8);
  {
    DosFile f;
    ASSERT_EQ(f.Open("C:\\DATA.BIN", DosFile::Write), 0);
    ASSERT_EQ(f.WriteBlock("hello", 5), 0);
    ASSERT_EQ(f.SetTime(stamp), 0);
    ASSERT_EQ(f.WriteText(" world"), 0); // a write after SetTime does not undo it
    EXPECT_EQ(f.Size(), 11u);
    EXPECT_EQ(f.Close(), 0);
  }
  DosFile f;
  // Lower-case spelling finds the upper-case file just written, because names are matched without
  // regard to case.
  ASSERT_EQ(f.Open("c:\\data.bin", DosFile::ReadWrite), 0);
  uint32_t got = 0;
  EXPECT_EQ(f.GetTime(got), 0);
  EXPECT_EQ(got, stamp);
  char buf[16] = {};
  int err = -1;
  // Asks for 16 bytes and gets the 11 that exist; err stays 0, so a short read at the end of the
  // file is not an error.
  EXPECT_EQ(f.ReadBlock(buf, sizeof buf, &err), 11u);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(std::string(buf, 11), "hello world");
  EXPECT_EQ(f.Seek(6), 0);
  EXPECT_EQ(f.Position(), 6u);
  // ReadWrite does not truncate: "W\r\n" overwrites "wor" at offset 6, leaving "hello " + "W\r\n"
  // + "ld".
  EXPECT_EQ(f.WriteLine("W"), 0);
  f.Close();
  EXPECT_EQ(Get("c/DATA.BIN"), "hello W\r\nld");
}

TEST_F(DosFileTest, WrittenFileTakesThePcClockAtClose) {
  // Writes under the virtual clock are stamped from it, not from the host.
  UseVirtualClock(1991, 1, 5, 12, 0, 1);
  DosFile f;
  ASSERT_EQ(f.Open("C:\\NEW.LOG", DosFile::Write), 0);
  f.WriteLine("session");
  AdvanceVirtualClock(6000);
  // The stamp is taken here at Close, after the advance, not at Open.
  f.Close();
  const std::string data = "def";
  ASSERT_EQ(ReplaceFileSafely("C:\\NEW.DEF", data.data(), data.size(), false), 0);
  // The real clock is back before reading, so the stamps checked below must have been stored on
  // disk.
  UseRealClock();
  uint32_t log = 0, def = 0;
  ASSERT_EQ(f.Open("C:\\NEW.LOG", DosFile::Read), 0);
  f.GetTime(log);
  ASSERT_EQ(f.Open("C:\\NEW.DEF", DosFile::Read), 0);
  f.GetTime(def);
  EXPECT_EQ(log, PackDosTime(1991, 1, 5, 12, 1, 0));
  // ReplaceFileSafely, called after the advance, gets the same stamp as the closed log.
  EXPECT_EQ(def, log);
}

TEST_F(DosFileTest, OpenErrors) {
  Put("c/SUB/X.TXT", "");
  DosFile f;
  // Read and ReadWrite never create a missing file; they give 2.
  EXPECT_EQ(f.Open("C:\\MISSING.TXT", DosFile::Read), 2);
  EXPECT_EQ(f.Open("C:\\MISSING.TXT", DosFile::ReadWrite), 2);
  // A missing folder or an unmapped drive gives 3; a folder opened as a file gives 5.
  EXPECT_EQ(f.Open("C:\\NODIR\\X.TXT", DosFile::Write), 3);
  EXPECT_EQ(f.Open("C:\\SUB", DosFile::Read), 5);
  EXPECT_EQ(f.Open("Q:\\X.TXT", DosFile::Read), 3);
  EXPECT_FALSE(f.IsOpen());
  // Every failed Open above leaves the handle closed, so writing and closing give 103.
  EXPECT_EQ(f.WriteBlock("x", 1), 103);
  EXPECT_EQ(f.Close(), 103);
}

// A pipe under a file's name is refused at once in every mode (an open
// for reading would otherwise wait for a writer for ever), and left as it
// was; a handle opened for reading refuses writes as DOS does.
TEST_F(DosFileTest, OnlyPlainFilesOpen) {
  ASSERT_EQ(mkfifo(Host("c/PIPE.LOG").c_str(), 0666), 0);
  for (DosFile::Mode mode : {DosFile::Read, DosFile::ReadWrite, DosFile::Write}) {
    DosFile f;
    EXPECT_EQ(f.Open("C:\\PIPE.LOG", mode), 5) << mode;
    EXPECT_FALSE(f.IsOpen());
  }
  struct stat st;
  ASSERT_EQ(stat(Host("c/PIPE.LOG").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  Put("c/KEEP.TXT", "kept");
  DosFile f;
  ASSERT_EQ(f.Open("C:\\KEEP.TXT", DosFile::Read), 0);
  // Refused with 5, and the file keeps its content.
  EXPECT_EQ(f.WriteText("x"), 5);
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(Get("c/KEEP.TXT"), "kept");
}

TEST_F(DosFileTest, ShortWriteIsAnError) {
  // Runs in a child so the file-size limit and the ignored SIGXFSZ do not touch the test runner.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    // With a 100-byte limit, the 200-byte block below can only be partly written.
    struct rlimit lim = {100, 100};
    setrlimit(RLIMIT_FSIZE, &lim);
    DosFile f;
    if (f.Open("C:\\BIG.DAT", DosFile::Write) != 0) _exit(1);
    std::string block(200, 'x');
    // The error number becomes the exit status; a partial write must give 101, not 0.
    _exit(f.WriteBlock(block.data(), block.size()));
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 101);
}

TEST_F(DosFileTest, NulDiscardsInAnyCase) {
  // NUL is recognised in any case, with a colon, with an extension or under a folder, and writes
  // to it go nowhere.
  for (const char* name : {"NUL", "nul:", "C:\\NUL.TXT", "\\SUB\\Nul"}) {
    DosFile f;
    ASSERT_EQ(f.Open(name, DosFile::Write), 0) << name;
    EXPECT_TRUE(f.IsDevice());
    EXPECT_EQ(f.WriteLine("gone"), 0);
    EXPECT_EQ(f.Close(), 0);
  }
  EXPECT_FALSE(Exists("c/NUL"));
  EXPECT_FALSE(Exists("c/NUL.TXT"));
}

TEST_F(DosFileTest, TextReaderSplitsLines) {
  struct Case {
    std::string Bytes;
    std::vector<std::string> Lines;
  } cases[] = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"one\r\n\r\n", {"one", ""}},
      {"x\x1Ay\r\n", {"x"}}, // Ctrl-Z ends the file
      {std::string("n\0l\xFF\r\n", 6), {std::string("n\0l\xFF", 4)}},
      {std::string(300, 'L') + "\r\nnext", {std::string(255, 'L'), "next"}},
      {std::string(4095, 'B') + "\r\nafter", {std::string(255, 'B'), "after"}}, // CR LF split
      {std::string(255, 'E') + "\r\nx", {std::string(255, 'E'), "x"}},
      {std::string(300, 'Z') + "\x1A\r\nlost", {std::string(255, 'Z')}},
      {std::string(9000, 'N'), {std::string(255, 'N')}},
      {"", {}},
  };
  for (const auto& c : cases) {
    Put("c/T.TXT", c.Bytes);
    DosTextReader r;
    ASSERT_EQ(r.Open("T.TXT"), 0);
    std::vector<std::string> got;
    std::string line;
    while (r.ReadLine(line))
      got.push_back(line);
    EXPECT_EQ(got, c.Lines) << c.Bytes.substr(0, 20);
  }
  DosTextReader r;
  // A missing file gives 2, and ReadLine on the unopened reader returns false at once.
  EXPECT_EQ(r.Open("MISSING.TXT"), 2);
  std::string line;
  EXPECT_FALSE(r.ReadLine(line));
}

TEST_F(DosFileTest, ReplaceFileSafely) {
  Put("c/VELTRANO.DEF", "old");
  const std::string data = "new settings";
  // The lower-case name replaces the existing upper-case file, and with the last argument true the
  // result has mode 0600.
  ASSERT_EQ(ReplaceFileSafely("C:\\veltrano.def", data.data(), data.size(), true), 0);
  EXPECT_EQ(Get("c/VELTRANO.DEF"), data);
  struct stat st;
  ASSERT_EQ(stat(Host("c/VELTRANO.DEF").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(Host("c")))
    entries += e.exists();
  EXPECT_EQ(entries, 1); // no temporary file left behind
  // A missing folder gives 3 here as with Open.
  EXPECT_EQ(ReplaceFileSafely("C:\\NODIR\\X.DEF", "x", 1, false), 3);
}

// The old file stays until the new one is complete and closed; its mode
// goes over to the new one, and no temporary stays. Only a file or a link is
// replaced.
TEST_F(DosFileTest, ReplaceKeepsTheOldFileUntilClose) {
  Put("c/PROG.EXE", "old");
  ASSERT_EQ(chmod(Host("c/PROG.EXE").c_str(), 0750), 0);
  DosFile f;
  ASSERT_EQ(f.Open("C:\\prog.exe", DosFile::Replace), 0);
  EXPECT_EQ(f.WriteText("new"), 0);
  // Before Close the old content is still in place.
  EXPECT_EQ(Get("c/PROG.EXE"), "old");
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(Get("c/PROG.EXE"), "new");
  struct stat st;
  ASSERT_EQ(stat(Host("c/PROG.EXE").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  // After Close the folder holds only the replaced file, so no temporary is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Host("c")), {}), 1);

  std::filesystem::create_directory(Host("c/SUB"));
  // A folder or a pipe under the name is refused with 5, and a missing folder gives 3.
  EXPECT_EQ(f.Open("C:\\SUB", DosFile::Replace), 5);
  ASSERT_EQ(mkfifo(Host("c/PIPE.EXE").c_str(), 0666), 0);
  EXPECT_EQ(f.Open("C:\\PIPE.EXE", DosFile::Replace), 5);
  EXPECT_EQ(f.Open("C:\\NODIR\\X.EXE", DosFile::Replace), 3);
}

// Temporaries of the settings file's own naming that a killed save left
// are removed once a minute old; nothing else in the folder is touched.
TEST_F(DosFileTest, StaleReplacementsAreRemoved) {
  Put("c/OUTSIDE.TXT", "kept");
  const struct {
    const char* Name;
    int AgeSeconds;
    bool Removed;
  } cases[] = {
      {".VELTRANO.DEF.aB3xY9", 120, true},
      {".veltrano.def.Q1w2E3", 120, true}, // another case of the same name
      {".VELTRANO.DEF.fresh1", 5, false},  // another run saving now
      {".VELTRANO.DEF.abc", 120, false},
      {".VELTRANO.DEF.abc-12", 120, false},
      {".VELTRANO.DEF.abcdefg", 120, false},
      {".VELTRANO.MAC.aB3xY9", 120, false},
      {"VELTRANO.DEF.aB3xY9", 120, false},
  };
  const time_t now = time(nullptr);
  for (const auto& c : cases) {
    Put(std::string("c/") + c.Name, "temporary");
    // Sets both access and modification times back by the case's age.
    struct timespec times[2] = {{now - c.AgeSeconds, 0}, {now - c.AgeSeconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Host(std::string("c/") + c.Name).c_str(), times, 0), 0);
  }
  // A link of the right name to a file elsewhere, and a folder: neither goes.
  const std::string link = Host("c/.VELTRANO.DEF.LnK123");
  ASSERT_EQ(symlink(Host("c/OUTSIDE.TXT").c_str(), link.c_str()), 0);
  std::filesystem::create_directory(Host("c/.VELTRANO.DEF.DiR123"));
  struct timespec old[2] = {{now - 120, 0}, {now - 120, 0}};
  // AT_SYMLINK_NOFOLLOW ages the link itself, not OUTSIDE.TXT.
  ASSERT_EQ(utimensat(AT_FDCWD, link.c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
  ASSERT_EQ(utimensat(AT_FDCWD, Host("c/.VELTRANO.DEF.DiR123").c_str(), old, 0), 0);
  // Another user's: left to them.
  Put("c/.VELTRANO.DEF.OtHeR1", "theirs");
  ASSERT_EQ(utimensat(AT_FDCWD, Host("c/.VELTRANO.DEF.OtHeR1").c_str(), old, 0), 0);
  // Only the superuser can give the file away. Otherwise it stays ours, and what happens to it is
  // not checked.
  const bool asRoot = geteuid() == 0;
  if (asRoot) {
    ASSERT_EQ(lchown(Host("c/.VELTRANO.DEF.OtHeR1").c_str(), 65534, 65534), 0);
  }

  RemoveStaleReplacements("C:\\VELTRANO.DEF");
  for (const auto& c : cases)
    EXPECT_EQ(Exists(std::string("c/") + c.Name), !c.Removed) << c.Name;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Get("c/OUTSIDE.TXT"), "kept");
  EXPECT_TRUE(Exists("c/.VELTRANO.DEF.DiR123"));
  if (asRoot) {
    EXPECT_TRUE(Exists("c/.VELTRANO.DEF.OtHeR1"));
  }
}

// The user's own settings file loses the bits that let others read it;
// another user's keeps its mode.
TEST_F(DosFileTest, LimitToOwner) {
  const struct {
    mode_t Before, After;
  } cases[] = {{0644, 0600}, {0666, 0600}, {0640, 0600}, {0600, 0600}, {0604, 0600}};
  for (const auto& c : cases) {
    Put("c/VELTRANO.DEF", "settings");
    ASSERT_EQ(chmod(Host("c/VELTRANO.DEF").c_str(), c.Before), 0);
    DosFile f;
    ASSERT_EQ(f.Open("C:\\VELTRANO.DEF", DosFile::ReadWrite), 0);
    EXPECT_EQ(f.LimitToOwner(), 0);
    f.Close();
    struct stat st;
    ASSERT_EQ(stat(Host("c/VELTRANO.DEF").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.After) << std::oct << c.Before;
  }
  // The checks below need chown, so they run only as the superuser.
  if (geteuid() != 0) GTEST_SKIP() << "another user's file needs the superuser";
  ASSERT_EQ(chmod(Host("c/VELTRANO.DEF").c_str(), 0644), 0);
  ASSERT_EQ(chown(Host("c/VELTRANO.DEF").c_str(), 65534, 65534), 0);
  DosFile f;
  ASSERT_EQ(f.Open("C:\\VELTRANO.DEF", DosFile::ReadWrite), 0);
  EXPECT_EQ(f.LimitToOwner(), 0);
  f.Close();
  struct stat st;
  ASSERT_EQ(stat(Host("c/VELTRANO.DEF").c_str(), &st), 0);
  // The file is not ours, so LimitToOwner returns 0 without changing the mode.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

} // namespace
