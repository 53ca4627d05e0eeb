#include "DosTestFolder.h"
#include "platform/Clock.h"
#include "platform/Dos.h"
#include "platform/DosInternal.h"
#include "platform/Keyboard.h"
#include "tests/support/Pc.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A stand-in for lp on PATH: each job leaves its arguments and its
// standard input in a numbered pair of files.
class DosPrinter : public DosTestFolder {
protected:
  void SetUp() override {
    DosTestFolder::SetUp();
    Put("bin/lp", "#!/bin/sh\n"
                  "n=$(ls \"$LP_JOBS\" | grep -c args)\n"
                  "echo \"$@\" > \"$LP_JOBS/$n.args\"\n"
                  "cat > \"$LP_JOBS/$n.data\"\n"
                  "exit ${LP_EXIT:-0}\n");
    chmod(Host("bin/lp").c_str(), 0755);
    std::filesystem::create_directories(Host("jobs"));
    oldPath_ = getenv("PATH");
    setenv("PATH", (Host("bin") + ":" + oldPath_).c_str(), 1);
    setenv("LP_JOBS", Host("jobs").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    unsetenv("LP_JOBS");
    unsetenv("LP_EXIT");
    DosTestFolder::TearDown();
  }
  std::string oldPath_;
};

TEST_F(DosPrinter, FileTargetGathersPrintouts) {
  for (const char* dev : {"LPT1", "prn", "lpt1:"}) {
    DosFile p;
    ASSERT_EQ(p.Open(dev, DosFile::Write), 0) << dev;
    EXPECT_TRUE(p.IsDevice());
    EXPECT_EQ(p.WriteLine(dev), 0);
    EXPECT_EQ(p.Close(), 0);
  }
  EXPECT_EQ(Get("lpt1.prn"), "LPT1\r\nprn\r\nlpt1:\r\n");
  DosFile p2;
  ASSERT_EQ(p2.Open("LPT2.TXT", DosFile::Write), 0);
  p2.WriteText("two");
  p2.Close();
  EXPECT_EQ(Get("lpt2.prn"), "two");
}

TEST_F(DosPrinter, PrinterThatCannotBeOpened) {
  HostSettings().Lpt[1] = {PrinterTarget::File, "/nonexistent/dir/x.prn"};
  HostSettings().Lpt[2] = {PrinterTarget::Device, Host("no-such-device")};
  DosFile p;
  EXPECT_NE(p.Open("LPT1", DosFile::Write), 0);
  EXPECT_NE(p.Open("LPT2", DosFile::Write), 0);
  EXPECT_FALSE(p.IsOpen());
  // A device nobody takes output from is refused, not waited for.
  ASSERT_EQ(mkfifo(Host("unread-pipe").c_str(), 0666), 0);
  HostSettings().Lpt[2] = {PrinterTarget::Device, Host("unread-pipe")};
  EXPECT_NE(p.Open("LPT2", DosFile::Write), 0);
  EXPECT_FALSE(p.IsOpen());
  EXPECT_FALSE(Exists("no-such-device")); // a device is never created
}

TEST_F(DosPrinter, FullDeviceReportsWriteError) {
  HostSettings().Lpt[1] = {PrinterTarget::Device, "/dev/full"};
  DosFile p;
  ASSERT_EQ(p.Open("LPT1", DosFile::Write), 0);
  EXPECT_EQ(p.WriteLine("paper out"), 101);
}

TEST_F(DosPrinter, QueueSubmitsEachPrintout) {
  HostSettings().Lpt[1] = {PrinterTarget::Queue, "office"};
  DosFile p;
  ASSERT_EQ(p.Open("LPT1", DosFile::Write), 0);
  p.EndPrintout(); // nothing held: no job
  EXPECT_EQ(p.WriteLine("PAGE 1; rm -rf $HOME"), 0);
  p.EndPrintout();
  EXPECT_EQ(p.WriteText("PAGE 2"), 0);
  EXPECT_EQ(p.Close(), 0);
  EXPECT_EQ(Get("jobs/0.args"), "-s -d office\n");
  EXPECT_EQ(Get("jobs/0.data"), "PAGE 1; rm -rf $HOME\r\n");
  EXPECT_EQ(Get("jobs/1.args"), "-s -d office\n");
  EXPECT_EQ(Get("jobs/1.data"), "PAGE 2");
  EXPECT_FALSE(Exists("jobs/2.args"));

  HostSettings().Lpt[2] = {PrinterTarget::Queue, ""};
  setenv("LP_EXIT", "1", 1);
  ASSERT_EQ(p.Open("LPT2", DosFile::Write), 0);
  p.WriteText("x");
  EXPECT_EQ(p.Close(), 101); // the queue refused the job
  EXPECT_EQ(Get("jobs/2.args"), "-s\n");
}

} // namespace

namespace {

using dosimpl::PrinterStallMs;

// A printer that accepts the open and then takes nothing (a pipe whose
// reader stalls) never holds the program: the write gives up with the
// printer error after PrinterStallMs without progress, or at once on Esc,
// and the keys typed meanwhile stay queued.
TEST_F(DosPrinter, StalledPrinterGivesUpInsteadOfHanging) {
  struct Case {
    const char* Name;
    const char* Keys;
    int64_t MinMs, MaxMs; // virtual time the write took
    const char* KeysLeft;
  };
  const Case cases[] = {
      {"nothing typed", "", PrinterStallMs, PrinterStallMs + 100, ""},
      {"Esc",
       "a\x1b"
       "b",
       0, 100, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ResetPc();
    const std::string pipe = Host(std::string("stalled-") + c.Name);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    HostSettings().Lpt[1] = {PrinterTarget::Device, pipe};
    DosFile p;
    ASSERT_EQ(p.Open("LPT1", DosFile::Write), 0);
    ScriptKeys(c.Keys);
    const std::string page(1 << 20, 'x');
    const int64_t start = MonotonicMs();
    EXPECT_EQ(p.WriteText(page), DosError::DiskWrite);
    EXPECT_GE(MonotonicMs() - start, c.MinMs);
    EXPECT_LE(MonotonicMs() - start, c.MaxMs);
    std::string left;
    while (KeyPressed())
      left += static_cast<char>(ReadKey());
    EXPECT_EQ(left, c.KeysLeft);
    if (c.MinMs > 0) {
      // Out of order until opened again: the next write fails at once.
      const int64_t again = MonotonicMs();
      EXPECT_EQ(p.WriteText("more"), DosError::DiskWrite);
      EXPECT_EQ(MonotonicMs(), again);
    }
    p.Close();
    close(reader);
  }
}

} // namespace
