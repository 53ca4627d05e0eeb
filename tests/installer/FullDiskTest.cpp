// A write that fails inside an opened file (a full disk) is offered for
// retry instead of leaving a short copy counted as installed. The disk fills
// through a file size limit in a child process.
#include <csignal>
#include <cstdio>
#include <iterator>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "InstallerFixture.h"

namespace {

class FullDiskTest : public InstallerTest {
protected:
  // Copies entry 1 (10,000 bytes) in a child whose files may grow to 5,000
  // bytes, answering the write question with the key; on R the disk has
  // room again. Returns what the child saw: "result=<0|1> asked=<0|1>".
  std::string CopyOnSmallDisk(uint8_t key) {
    Put("a/VELTRANO.BAT", std::string(10000, 'x'));
    std::filesystem::create_directories(Root + "/c/DEST");
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      signal(SIGXFSZ, SIG_IGN);
      rlimit small{5000, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &small);
      bool asked = false;
      OnIdle = [&] {
        if (asked || Seen("Unable to Create/Write File. [R]") == false) return;
        asked = true;
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        if (key == 'R') setrlimit(RLIMIT_FSIZE, &room);
        PushKey(key);
      };
      StartCopying("C:\\DEST");
      bool result = CopyOneFile(1);
      std::string report = "result=" + std::to_string(result) + " asked=" + std::to_string(asked);
      ssize_t ignored = write(fds[1], report.data(), report.size());
      (void)ignored;
      _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
      report.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return report;
  }
};

TEST_F(FullDiskTest, RetryWritesTheWholeFileAgain) {
  EXPECT_EQ(CopyOnSmallDisk('R'), "result=1 asked=1");
  EXPECT_EQ(Get("c/DEST/VELTRANO.BAT"), std::string(10000, 'x'));
}

TEST_F(FullDiskTest, QuitGivesUpAndLeavesNoShortFile) {
  EXPECT_EQ(CopyOnSmallDisk('Q'), "result=0 asked=1");
  EXPECT_FALSE(Exists("c/DEST/VELTRANO.BAT"));
  EXPECT_TRUE(std::filesystem::is_empty(Root + "/c/DEST"));
}

// The installation already there stays whole and runnable when the new copy
// cannot be completed.
TEST_F(FullDiskTest, QuitKeepsTheOldFileWhole) {
  Put("c/DEST/VELTRANO.BAT", "old launcher");
  EXPECT_EQ(CopyOnSmallDisk('Q'), "result=0 asked=1");
  EXPECT_EQ(Get("c/DEST/VELTRANO.BAT"), "old launcher");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Root + "/c/DEST"), {}), 1);
}

} // namespace
