#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "StartupFixture.h"
#include "startup/Config.h"

namespace {

class ConfigTest : public StartupTest {
protected:
  bool Load() {
    std::string error;
    bool ok = LoadSettings(error);
    EXPECT_TRUE(error.empty()) << error;
    return ok;
  }
  unsigned Mode(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(stat(File(name).c_str(), &st), 0);
    return st.st_mode & 0777;
  }
  static std::string Counted(std::string_view text) {
    return std::string(1, static_cast<char>(text.size())) + std::string(text);
  }
  static bool AllZero(const std::string& bytes, size_t from, size_t count) {
    return bytes.substr(from, count) == std::string(count, '\0');
  }
};

TEST_F(ConfigTest, FreshFileHoldsTheDefaultsAtTheirOffsets) {
  ASSERT_TRUE(Load());
  EXPECT_FALSE(SettingsLoaded);
  EXPECT_TRUE(EgaVgaPresent);
  std::string b = ReadBytes("VELTRANO.DEF");
  ASSERT_EQ(b.size(), 1193u);

  EXPECT_EQ(b.substr(0, 8), std::string("\x01\x00\xB0\x04N\x08\x01\x00", 8));
  EXPECT_EQ(b.substr(8, 38), Counted("~+++~~~ATE1 S7=60 S11=55 V1 X1 S0=0!~"));
  EXPECT_EQ(b.substr(264, 16), Counted("~~~+++~~~ATH0!~"));
  EXPECT_EQ(b.substr(520, 4), Counted("ATD"));
  EXPECT_EQ(b.substr(536, 2), Counted("T"));
  EXPECT_EQ(b[538], 0); // no dial prefix
  std::string service = ScrambleText(DefaultServiceNumber);
  EXPECT_EQ(b.substr(554, 1 + service.size()), Counted(service));
  EXPECT_EQ(b.find(std::string(DefaultServiceNumber)), std::string::npos);
  EXPECT_TRUE(AllZero(b, 575, 21)); // Reserved
  EXPECT_EQ(b[596], 0);             // no dial suffix
  EXPECT_EQ(b.substr(612, 2), Counted("1"));
  EXPECT_EQ(b.substr(614, 2), std::string("\x00\x01", 2)); // PrintAll, Graphics
  EXPECT_EQ(b.substr(616, 4), Counted("2.2"));
  EXPECT_TRUE(AllZero(b, 620, 514)); // decoder switch, path, command, auto-logon
  EXPECT_TRUE(AllZero(b, 1134, 26)); // access code and password empty
  EXPECT_EQ(b.substr(1160, 3), Counted("80"));
  EXPECT_EQ(b.substr(1164, 3), Counted("22"));
  EXPECT_TRUE(AllZero(b, 1168, 9));  // decoded weather, tail number
  EXPECT_TRUE(AllZero(b, 1177, 16)); // Spare
  EXPECT_EQ(Mode("VELTRANO.DEF"), 0600u);
}

TEST_F(ConfigTest, NoGraphicsAdapterMeansNoMaps) {
  HostSettings().Adapter = AdapterKind::None;
  ASSERT_TRUE(Load());
  EXPECT_FALSE(EgaVgaPresent);
  EXPECT_EQ(Config.Graphics, 0);
}

TEST_F(ConfigTest, ShortFileIsReplacedByDefaultsSilently) {
  ASSERT_TRUE(Load());
  std::string defaults = ReadBytes("VELTRANO.DEF");
  WriteBytes("VELTRANO.DEF", std::string(1192, '\xFF'));
  ASSERT_TRUE(Load());
  EXPECT_FALSE(SettingsLoaded);
  EXPECT_EQ(ReadBytes("VELTRANO.DEF"), defaults);
  EXPECT_EQ(Config.ComPort, 1);
}

TEST_F(ConfigTest, LongerFileKeepsItsTailUntilTheNextSave) {
  ASSERT_TRUE(Load());
  std::string record = ReadBytes("VELTRANO.DEF");
  record[0] = 2; // COM2
  WriteBytes("VELTRANO.DEF", record + "Z");
  ASSERT_TRUE(Load());
  EXPECT_TRUE(SettingsLoaded);
  EXPECT_EQ(Config.ComPort, 2);
  std::string after = ReadBytes("VELTRANO.DEF");
  ASSERT_EQ(after.size(), 1194u);
  EXPECT_EQ(after.back(), 'Z');

  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(ReadBytes("VELTRANO.DEF"), record);
}

TEST_F(ConfigTest, SaveLeavesTheFileToItsOwnerOnly) {
  WriteBytes("VELTRANO.DEF", std::string(1193, '\0'));
  std::filesystem::permissions(File("VELTRANO.DEF"), std::filesystem::perms(0644));
  ASSERT_TRUE(Load());
  Config.Password = ScrambleText("SECRET");
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(Mode("VELTRANO.DEF"), 0600u);
  EXPECT_EQ(ReadBytes("VELTRANO.DEF").find("SECRET"), std::string::npos);
}

TEST_F(ConfigTest, UnwritableSettingsFileIsFatal) {
  SettingsFileName = "NODIR\\X.DEF";
  std::string error;
  EXPECT_FALSE(LoadSettings(error));
  EXPECT_NE(error.find("NODIR\\X.DEF"), std::string::npos) << error;
  EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
}

TEST_F(ConfigTest, ReadOnlySettingsFileIsFatalAndKept) {
  ASSERT_TRUE(Load());
  std::string record = ReadBytes("VELTRANO.DEF");
  record[0] = 3; // COM3: the pilot's own settings
  WriteBytes("VELTRANO.DEF", record);
  std::filesystem::permissions(File("VELTRANO.DEF"), std::filesystem::perms(0444));
  auto check = [] {
    std::string error;
    if (LoadSettings(error)) return 1;
    return error.find(std::strerror(EACCES)) != std::string::npos ? 0 : 2;
  };
  if (geteuid() != 0) {
    EXPECT_EQ(check(), 0);
  } else {
    // The superuser writes read-only files: load as an ordinary user.
    constexpr uid_t Nobody = 65534;
    ASSERT_EQ(chown(Dir.c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(chown(File("VELTRANO.DEF").c_str(), Nobody, Nobody), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(setgid(Nobody) == 0 && setuid(Nobody) == 0 ? check() : 3);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: loaded, 2: another reason, 3: no ordinary user";
  }
  EXPECT_EQ(ReadBytes("VELTRANO.DEF"), record);
}

TEST_F(ConfigTest, FolderInPlaceOfTheSettingsFileIsFatal) {
  std::filesystem::create_directory(File("VELTRANO.DEF"));
  std::string error;
  EXPECT_FALSE(LoadSettings(error));
  EXPECT_NE(error.find("VELTRANO.DEF"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(File("VELTRANO.DEF")));
}

TEST(Scramble, Cases) {
  EXPECT_EQ(ScrambleText(""), "");
  EXPECT_EQ(ScrambleText("    "), "");
  EXPECT_EQ(UnscrambleText(ScrambleText(" AB ")), "AB");
  std::string all;
  for (int c = 33; c < 127; ++c)
    all += static_cast<char>(c);
  std::string scrambled = ScrambleText(all);
  EXPECT_EQ(scrambled.size(), all.size());
  EXPECT_NE(scrambled, all);
  EXPECT_EQ(UnscrambleText(scrambled), all);
  // An inner blank survives the round trip.
  EXPECT_EQ(UnscrambleText(ScrambleText("N 123")), "N 123");
}

} // namespace
