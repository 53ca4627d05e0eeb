/*
 * Tests LoadSettings and SaveSettings on the fixed-size settings record. A missing or short file
 * is replaced by defaults laid out at fixed offsets. A full record is kept byte for byte and
 * written back with only the in-memory changes. Either call leaves the file readable by its owner
 * only. Other cases cover the removal of stale temporaries left by a killed save, fatal errors for
 * unwritable, read-only and directory paths, and the text scrambling that keeps the service number
 * and password out of the file as plain text.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "StartupFixture.h"
#include "startup/Config.h"

namespace {

class ConfigTest : public StartupTest {
protected:
  // Any error text fails the test, even when LoadSettings still returns true.
  bool Load() {
    std::string error;
    bool ok = LoadSettings(error);
    EXPECT_TRUE(error.empty()) << error;
    return ok;
  }
  // Permission bits of a file in the working folder, masked to the three rwx triplets, such as
  // 0600.
  unsigned Mode(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(stat(File(name).c_str(), &st), 0);
    return st.st_mode & 0777;
  }
  // Length-prefixed text: one length byte, then the characters, so "ATD" becomes the four bytes 3,
  // 'A', 'T', 'D'.
  static std::string Counted(std::string_view text) {
    return std::string(1, static_cast<char>(text.size())) + std::string(text);
  }
  // substr stops at the end of bytes, so a range that runs past the end compares false.
  static bool AllZero(const std::string& bytes, size_t from, size_t count) {
    return bytes.substr(from, count) == std::string(count, '\0');
  }
};

// Offset of the first byte where the two differ, or -1.
long FirstDifference(const std::string& a, const std::string& b) {
  // Compares only the common prefix. When that prefix matches but the lengths differ, the shorter
  // length is reported, so "AB" against "ABC" gives 2.
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// With no file present, Load writes the defaults. SettingsLoaded stays false because nothing was
// read, and the new file is exactly 1193 bytes.
TEST_F(ConfigTest, FreshFileHoldsTheDefaultsAtTheirOffsets) {
  ASSERT_TRUE(Load());
  EXPECT_FALSE(SettingsLoaded);
  EXPECT_TRUE(EgaVgaPresent);
  std::string b = ReadBytes("VELTRANO.DEF");
  ASSERT_EQ(b.size(), 1193u);

  // Every byte not listed is zero: the rest of each text field, Reserved and
  // Spare included.
  const struct {
    size_t Offset;
    std::string Bytes;
  } fields[] = {
      {0, std::string("\x01\x00\xB0\x04N\x08\x01\x00", 8)}, // COM1, 1200 baud, N 8 1
      {8, Counted("~+++~~~ATE1 S7=60 S11=55 V1 X1 S0=0!~")},
      {264, Counted("~~~+++~~~ATH0!~")},
      {520, Counted("ATD")},
      {536, Counted("T")},
      {554, Counted(ScrambleText(DefaultServiceNumber))},
      {612, Counted("1")},
      {615, "\x01"}, // a VGA is fitted
      {616, Counted("2.2")},
      {1160, Counted("80")},
      {1164, Counted("22")},
  };
  // Starts from all zeros and lays each field over them, so one comparison checks both the listed
  // fields and the zero bytes between them.
  std::string expected(1193, '\0');
  for (const auto& f : fields)
    expected.replace(f.Offset, f.Bytes.size(), f.Bytes);
  EXPECT_EQ(FirstDifference(b, expected), -1);

  // The number must not appear in plain form. Its length byte sits at 554, and unscrambling the
  // bytes that follow gives the number back.
  EXPECT_EQ(b.find(std::string(DefaultServiceNumber)), std::string::npos);
  EXPECT_EQ(UnscrambleText(b.substr(555, static_cast<uint8_t>(b[554]))), DefaultServiceNumber);
  EXPECT_EQ(Mode("VELTRANO.DEF"), 0600u);
}

// The detected adapter sets both EgaVgaPresent and the default graphics choice, stored in memory
// and at offset 615. Only None counts as no EGA/VGA. The file is removed each time so the defaults
// are written anew.
TEST_F(ConfigTest, MapsFollowTheAdapterDetection) {
  const struct {
    AdapterKind Adapter;
    bool Present;
  } cases[] = {{AdapterKind::None, false},
               {AdapterKind::Ega, true},
               {AdapterKind::Vga, true},
               {AdapterKind::Ibm3270, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Adapter));
    std::filesystem::remove(File("VELTRANO.DEF"));
    HostSettings().Adapter = c.Adapter;
    ASSERT_TRUE(Load());
    EXPECT_EQ(EgaVgaPresent, c.Present);
    EXPECT_EQ(Config.Graphics, c.Present ? 1 : 0);
    EXPECT_EQ(ReadBytes("VELTRANO.DEF")[615], c.Present ? 1 : 0);
  }
  // A settings file keeps its own choice; the detection still says what is fitted.
  HostSettings().Adapter = AdapterKind::None;
  // The last loop pass left a file holding Graphics 1, so this load reads that file instead of
  // writing defaults.
  ASSERT_TRUE(Load());
  EXPECT_TRUE(SettingsLoaded);
  EXPECT_EQ(Config.Graphics, 1);
  EXPECT_FALSE(EgaVgaPresent);
}

TEST_F(ConfigTest, ShortFileIsReplacedByDefaultsSilently) {
  ASSERT_TRUE(Load());
  std::string defaults = ReadBytes("VELTRANO.DEF");
  // Sizes 0, 1 and one byte short of the record are all treated as no file: the file is rewritten
  // with defaults and memory matches it.
  for (size_t size : {0, 1, 1192}) {
    SCOPED_TRACE(size);
    WriteBytes("VELTRANO.DEF", std::string(size, '\xFF'));
    ASSERT_TRUE(Load());
    EXPECT_FALSE(SettingsLoaded);
    EXPECT_EQ(FirstDifference(ReadBytes("VELTRANO.DEF"), defaults), -1);
    EXPECT_EQ(std::memcmp(&Config, defaults.data(), ConfigSize), 0);
  }
}

TEST_F(ConfigTest, RecordIsReadAndSavedWholeAsItStands) {
  // Bytes past each text's length, Reserved and Spare included, go back
  // as they came, with the changes made in memory.
  std::string record;
  // Each byte is i*7+3, wrapping at 256, so neighbouring offsets always differ and a shifted field
  // would show.
  for (size_t i = 0; i < ConfigSize; ++i)
    record += static_cast<char>(i * 7 + 3);
  WriteBytes("VELTRANO.DEF", record);
  ASSERT_TRUE(Load());
  EXPECT_TRUE(SettingsLoaded);
  EXPECT_EQ(std::memcmp(&Config, record.data(), ConfigSize), 0);
  EXPECT_EQ(ReadBytes("VELTRANO.DEF"), record);

  Config.Baud = 2400; // a connect speed taken over
  Config.PrintAll = 1;
  ASSERT_TRUE(SaveSettings());
  // Baud occupies offsets 2 and 3, low byte first: 2400 is 0x0960, giving 0x60 then 0x09. PrintAll
  // is the byte at 614.
  record.replace(2, 2, "\x60\x09");
  record[614] = 1;
  EXPECT_EQ(FirstDifference(ReadBytes("VELTRANO.DEF"), record), -1);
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

  // The save writes only the record, so the trailing 'Z' kept by the load is dropped.
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(ReadBytes("VELTRANO.DEF"), record);
}

TEST_F(ConfigTest, SaveLeavesTheFileToItsOwnerOnly) {
  WriteBytes("VELTRANO.DEF", std::string(1193, '\0'));
  std::filesystem::permissions(File("VELTRANO.DEF"), std::filesystem::perms(0644));
  ASSERT_TRUE(Load());
  Config.Password = ScrambleText("SECRET");
  // The password is stored scrambled, so "SECRET" never reaches the file, and the save tightens
  // the mode from 0644 to 0600.
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(Mode("VELTRANO.DEF"), 0600u);
  EXPECT_EQ(ReadBytes("VELTRANO.DEF").find("SECRET"), std::string::npos);
}

TEST_F(ConfigTest, LoadLeavesTheFileToItsOwnerOnly) {
  WriteBytes("VELTRANO.DEF", std::string(1193, '\0'));
  std::filesystem::permissions(File("VELTRANO.DEF"), std::filesystem::perms(0644));
  ASSERT_TRUE(Load());
  EXPECT_TRUE(SettingsLoaded);
  EXPECT_EQ(Mode("VELTRANO.DEF"), 0600u);
  // The rest needs chown to another owner, which only the superuser may do.
  if (geteuid() != 0) GTEST_SKIP() << "another user's file needs the superuser";
  // Another user's file is theirs to protect.
  std::filesystem::permissions(File("VELTRANO.DEF"), std::filesystem::perms(0644));
  // Once the file belongs to owner 65534, Load must leave that owner's 0644 mode as it is.
  ASSERT_EQ(chown(File("VELTRANO.DEF").c_str(), 65534, 65534), 0);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Mode("VELTRANO.DEF"), 0644u);
}

// A save killed half-way leaves its temporary; the next start removes those
// of its own settings file once they are a minute old.
TEST_F(ConfigTest, StartRemovesTheTemporariesOfAKilledSave) {
  // Only temporaries named after the current settings file and older than a minute are removed:
  // the hour-old one of PILOT.DEF goes, while the fresh one and the one of VELTRANO.DEF stay.
  SettingsFileName = "PILOT.DEF";
  const time_t now = time(nullptr);
  const struct {
    const char* Name;
    time_t Stamp;
    bool Kept;
  } files[] = {{".PILOT.DEF.k1LLed", now - 3600, false},
               {".PILOT.DEF.nOw123", now, true},
               {".VELTRANO.DEF.k1LLed", now - 3600, true}};
  for (const auto& f : files) {
    WriteBytes(f.Name, "half a record");
    // Access and modification times are both set to the stamp, so the test controls the age the
    // start sees.
    struct timespec times[2] = {{f.Stamp, 0}, {f.Stamp, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, File(f.Name).c_str(), times, 0), 0);
  }
  ASSERT_TRUE(Load());
  for (const auto& f : files)
    EXPECT_EQ(std::filesystem::exists(File(f.Name)), f.Kept) << f.Name;
}

TEST_F(ConfigTest, UnwritableSettingsFileIsFatal) {
  // The test expects the failure text to carry both the name and the ENOENT reason.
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
  // Returns a number so the result survives a child's exit status: 0 means refused with EACCES, 1
  // means loaded, 2 means refused for another reason.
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
    // The child, running as that user, must reach the folder and own the file.
    ASSERT_EQ(chown(Dir.c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(chown(File("VELTRANO.DEF").c_str(), Nobody, Nobody), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child drops the group before the user, because setgid is refused once setuid has given
    // up root. Exit code 3 reports that either call failed.
    if (pid == 0) _exit(setgid(Nobody) == 0 && setuid(Nobody) == 0 ? check() : 3);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: loaded, 2: another reason, 3: no ordinary user";
  }
  // A refused load must not rewrite the pilot's own settings with defaults.
  EXPECT_EQ(ReadBytes("VELTRANO.DEF"), record);
}

TEST_F(ConfigTest, FolderInPlaceOfTheSettingsFileIsFatal) {
  // A directory where the file belongs makes the load fail with EISDIR, and the directory must
  // stay in place.
  std::filesystem::create_directory(File("VELTRANO.DEF"));
  std::string error;
  EXPECT_FALSE(LoadSettings(error));
  EXPECT_NE(error.find("VELTRANO.DEF"), std::string::npos) << error;
  EXPECT_NE(error.find(std::strerror(EISDIR)), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(File("VELTRANO.DEF")));
}

TEST(Scramble, Cases) {
  // The constant is part of the file format: files of every version read alike.
  EXPECT_EQ(ScrambleText("A"), "\x96");
  // Blanks count as nothing: all-blank text scrambles to empty, and " AB " comes back as "AB". The
  // printable characters 33 to 126 keep their count and round-trip unchanged.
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
