/*
 * Checks how LoadHostSettings combines built-in defaults, a host configuration file and VELTRAN_
 * environment variables into HostSettings, and how the host start folder becomes the DOS current
 * folder. The fixture isolates each case: it hides the caller's VELTRAN_ variables and
 * XDG_CONFIG_HOME, and points XDG_CONFIG_HOME at the test folder's config, so the default file is
 * config/veltran/host.conf there. It also starts each case inside the folder that Load maps as
 * drive C. Tests then read the result through HostSettings, GetCurrentDir or
 * DetectGraphicsAdapter.
 */
#include "DosTestFolder.h"
#include "platform/Adapter.h"
#include "platform/Dos.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

// Runs each case with no VELTRAN_* variables but its own, a private config
// folder, and the host's current folder inside the test folder.
class HostSettingsTest : public DosTestFolder {
protected:
  void SetUp() override {
    DosTestFolder::SetUp();
    // Saved in one pass and unset in a second, since unsetenv changes environ while it is walked.
    for (char** e = environ; *e; ++e) {
      std::string kv = *e;
      if (kv.rfind("VELTRAN_", 0) == 0 || kv.rfind("XDG_CONFIG_HOME=", 0) == 0)
        saved_.push_back(kv);
    }
    for (const auto& kv : saved_)
      unsetenv(kv.substr(0, kv.find('=')).c_str());
    setenv("XDG_CONFIG_HOME", Host("config").c_str(), 1);
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    oldCwd_ = buf;
    ASSERT_EQ(chdir(Host("c").c_str()), 0);
  }
  void TearDown() override {
    // The pointer moves on only when nothing was removed, since removing an entry shifts the next
    // into its slot; test-set variables go before the saved ones return.
    for (char** e = environ; *e;) {
      std::string kv = *e;
      if (kv.rfind("VELTRAN_", 0) == 0)
        unsetenv(kv.substr(0, kv.find('=')).c_str());
      else
        ++e;
    }
    unsetenv("XDG_CONFIG_HOME");
    for (const auto& kv : saved_)
      putenv(strdup(kv.c_str()));
    EXPECT_EQ(chdir(oldCwd_.c_str()), 0);
    DosTestFolder::TearDown();
  }
  bool Load(std::string& error) {
    HostDefaults d;
    d.Drives['C'] = Host("c");
    // Only drive C is supplied; the rest comes from LoadHostSettings' own defaults, the file or
    // the environment.
    return LoadHostSettings(d, error);
  }
  std::vector<std::string> saved_;
  std::string oldCwd_;
};

TEST_F(HostSettingsTest, DefaultsWorkOnAFreshMachine) {
  std::string error;
  ASSERT_TRUE(Load(error)) << error;
  auto& hs = HostSettings();
  EXPECT_EQ(hs.Drives['C'], Host("c"));
  EXPECT_EQ(GetCurrentDir(), "C:\\");
  EXPECT_EQ(hs.Lpt[1].Type, PrinterTarget::File);
  EXPECT_EQ(hs.Lpt[1].Where, Host("c/LPT1.PRN"));
  EXPECT_EQ(hs.Lpt[2].Where, Host("c/LPT2.PRN"));
  EXPECT_EQ(DetectGraphicsAdapter(), AdapterKind::Vga);
  EXPECT_EQ(hs.FrontendName, "terminal");
}

TEST_F(HostSettingsTest, FileOverridesDefaultsAndEnvironmentOverridesFile) {
  std::filesystem::create_directories(Host("other/Work"));
  Put("config/veltran/host.conf", "# the office PC\n"
                                  "VELTRAN_DRIVE_C = " +
                                      Host("other") +
                                      "\r\n"
                                      "VELTRAN_ADAPTER=ega\n"
                                      "VELTRAN_LPT1=queue:office\n"
                                      "VELTRAN_LPT2=file:out/lpt2.prn\n"
                                      "VELTRAN_COM1=/dev/ttyS0\n");
  setenv("VELTRAN_ADAPTER", "none", 1);
  setenv("VELTRAN_FRONTEND", "headless", 1);
  ASSERT_EQ(chdir(Host("other/Work").c_str()), 0);
  std::string error;
  ASSERT_TRUE(Load(error)) << error;
  auto& hs = HostSettings();
  EXPECT_EQ(hs.Drives['C'], Host("other"));
  // The start folder lies inside drive C's host folder, so the DOS current folder is its path
  // within C: capitals from GetCurrentDir, host case in CurrentDir.
  EXPECT_EQ(GetCurrentDir(), "C:\\WORK"); // started inside drive C's folder
  EXPECT_EQ(hs.CurrentDir, "\\Work");
  EXPECT_EQ(DetectGraphicsAdapter(), AdapterKind::None);
  EXPECT_EQ(hs.FrontendName, "headless");
  EXPECT_EQ(hs.Lpt[1].Type, PrinterTarget::Queue);
  EXPECT_EQ(hs.Lpt[1].Where, "office");
  // A relative printer file path resolves against the start folder, not drive C.
  EXPECT_EQ(hs.Lpt[2].Where, Host("other/Work/out/lpt2.prn")); // from the start folder
  EXPECT_EQ(hs.Raw["VELTRAN_COM1"], "/dev/ttyS0");
  // The environment's none beats the file's ega, and Raw records the winning value.
  EXPECT_EQ(hs.Raw["VELTRAN_ADAPTER"], "none");
}

TEST_F(HostSettingsTest, NamedFileAndUnmappedStartFolder) {
  Put("named.conf", "VELTRAN_DRIVE_D=" + Host("d") + "\nVELTRAN_DRIVE_C=\n");
  setenv("VELTRAN_HOSTCONF", Host("named.conf").c_str(), 1);
  std::filesystem::create_directories(Host("elsewhere"));
  ASSERT_EQ(chdir(Host("elsewhere").c_str()), 0);
  std::string error;
  ASSERT_TRUE(Load(error)) << error;
  auto& hs = HostSettings();
  EXPECT_EQ(hs.Drives['D'], Host("d"));
  // An empty VELTRAN_DRIVE_C clears the supplied mapping, so C becomes the start folder and the
  // current folder its root.
  EXPECT_EQ(hs.Drives['C'], Host("elsewhere")); // C: unmapped, so it is the start folder
  EXPECT_EQ(GetCurrentDir(), "C:\\");

  setenv("VELTRAN_HOSTCONF", Host("missing.conf").c_str(), 1);
  // A named file that is missing is an error naming VELTRAN_HOSTCONF, with no fallback to
  // defaults.
  EXPECT_FALSE(Load(error));
  EXPECT_NE(error.find("VELTRAN_HOSTCONF"), std::string::npos) << error;
}

TEST_F(HostSettingsTest, MalformedValueNamesTheKey) {
  struct Case {
    const char* Key;
    const char* Value;
  } cases[] = {
      {"VELTRAN_ADAPTER", "cga"},          {"VELTRAN_FRONTEND", "x11"},
      {"VELTRAN_LPT1", "printer"},         {"VELTRAN_LPT2", "queue:-oraw"},
      {"VELTRAN_LPT1", "file:"},           {"VELTRAN_DRIVE_D", "/nonexistent/folder"},
      {"VELTRAN_LPT2", "queue:two words"}, {"VELTRAN_DRIVE_CD", "."},
      {"VELTRAN_ESC_WAIT", "9"},           {"VELTRAN_ESC_WAIT", "2001"},
      {"VELTRAN_ESC_WAIT", "fast"},        {"VELTRAN_ESC_WAIT", ""},
  };
  // Each bad value alone must fail with its key in the message; for VELTRAN_ESC_WAIT 9 and 2001
  // fail while 250 and 400 pass below.
  for (const auto& c : cases) {
    setenv(c.Key, c.Value, 1);
    std::string error;
    EXPECT_FALSE(Load(error)) << c.Key << "=" << c.Value;
    EXPECT_NE(error.find(c.Key), std::string::npos) << error;
    unsetenv(c.Key);
  }
  Put("config/veltran/host.conf", "VELTRAN_ADAPTER=vga\njust some words\n");
  std::string error;
  EXPECT_FALSE(Load(error));
  // A file line without = is reported by its number, counting from 1.
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST_F(HostSettingsTest, EscWaitHasADefaultAPersonCanHit) {
  std::string error;
  ASSERT_TRUE(Load(error)) << error;
  EXPECT_EQ(HostSettings().EscWaitMs, 250);
  setenv("VELTRAN_ESC_WAIT", "400", 1);
  ASSERT_TRUE(Load(error)) << error;
  EXPECT_EQ(HostSettings().EscWaitMs, 400);
}

// Only a regular file is read as the host configuration: a pipe must not
// hold the start, a folder is said to be one, and a bad line is shown short
// with its control characters visible.
TEST_F(HostSettingsTest, OnlyARegularFileIsReadAndBadLinesAreShownSafely) {
  std::filesystem::create_directories(Host("config/veltran"));
  struct Case {
    const char* Name;
    std::function<void(const std::string&)> Make;
    const char* Said;
  };
  const Case cases[] = {
      {"pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "not a regular file"},
      {"folder", [](const std::string& p) { std::filesystem::create_directories(p); },
       "is a folder"},
      {"long line with escapes",
       [](const std::string& p) {
         std::ofstream(p) << "VELTRAN_ADAPTER=vga\n\x1b[2J\x1b]0;owned\x07"
                          << std::string(200000, 'x') << "\n";
       },
       "line 2: expected KEY=VALUE, found \"^[[2J^[]0;owned^G"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (bool named : {true, false}) {
      const std::string path = named ? Host("named.conf") : Host("config/veltran/host.conf");
      // Removed before and after each attempt, since a leftover fifo or folder would change the
      // next case.
      std::filesystem::remove_all(path);
      c.Make(path);
      if (named)
        setenv("VELTRAN_HOSTCONF", path.c_str(), 1);
      else
        unsetenv("VELTRAN_HOSTCONF");
      std::string error;
      EXPECT_FALSE(Load(error));
      EXPECT_NE(error.find(c.Said), std::string::npos) << error;
      // Even for a 200000-character line the message stays under 200 characters, and escape bytes
      // show in caret form like ^[, so printing it sends no control sequence.
      EXPECT_LT(error.size(), 200u);
      EXPECT_EQ(error.find('\x1b'), std::string::npos);
      std::filesystem::remove_all(path);
    }
  }
}

TEST_F(HostSettingsTest, HelpListsEveryKey) {
  std::string help = HostSettingsHelp();
  // VELTRAN_DRIVE_A stands for the per-drive keys; every listed key must appear in the help text.
  for (const char* key : {"VELTRAN_DRIVE_A", "VELTRAN_LPT1", "VELTRAN_LPT2", "VELTRAN_ADAPTER",
                          "VELTRAN_FRONTEND", "VELTRAN_ESC_WAIT", "VELTRAN_HOSTCONF"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
}

} // namespace
