#include "DosTestFolder.h"
#include "platform/Dos.h"

namespace {

class DosPath : public DosTestFolder {
protected:
  void SetUp() override {
    DosTestFolder::SetUp();
    Put("c/veltrano.log", "log");
    Put("c/Sub/File.Txt", "x");
    ASSERT_EQ(ChangeDir("C:\\SUB"), 0);
  }
};

TEST_F(DosPath, MapsDosPathsToHostPaths) {
  struct Case {
    const char* Dos;
    const char* Host; // under the test folder; nullptr = no host path
  } cases[] = {
      {"C:\\VELTRANO.LOG", "c/veltrano.log"}, // existing name found without regard to case
      {"..\\VELTRANO.LOG", "c/veltrano.log"}, // relative to C:\SUB
      {"FILE.TXT", "c/Sub/File.Txt"},         // current directory
      {"file.txt", "c/Sub/File.Txt"},
      {"\\SUB\\FILE.TXT", "c/Sub/File.Txt"},          // from the root of the current drive
      {"c:/sub/./file.txt", "c/Sub/File.Txt"},        // forward slashes and "."
      {"C:\\..\\..\\VELTRANO.LOG", "c/veltrano.log"}, // ".." stops at the root
      {"..\\..\\..\\SUB\\FILE.TXT", "c/Sub/File.Txt"},
      {"NEW.DAT", "c/Sub/NEW.DAT"}, // a new name as spelled
      {"C:\\NEWDIR\\New.Txt", "c/NEWDIR/New.Txt"},
      {"D:NEW.DAT", "d/NEW.DAT"}, // another drive starts at its root
      {"d:\\", "d"},
      {"C:", "c/Sub"},
      {"E:\\X.DAT", nullptr}, // drive not mapped
      {"1:\\X.DAT", nullptr},
      {"C:\\A\x01"
       "B",
       nullptr}, // bytes no name may hold
      {"C:\\...\\X", nullptr},
      {"C:\\A*.PIC", nullptr},
  };
  for (const auto& c : cases) {
    std::string want = c.Host ? Host(c.Host) : std::string();
    EXPECT_EQ(HostPath(c.Dos), want) << c.Dos;
  }
}

TEST_F(DosPath, CurrentDirectoryAndDrive) {
  EXPECT_EQ(GetCurrentDir(), "C:\\SUB");
  EXPECT_EQ(ChangeDir("D:\\"), 0);
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(GetCurrentDir(), "D:\\");
  EXPECT_EQ(ChangeDir("C:\\MISSING"), 3);
  EXPECT_EQ(ChangeDir("C:\\VELTRANO.LOG"), 3);
  EXPECT_EQ(ChangeDir("Q:\\"), 15);
  EXPECT_EQ(GetCurrentDir(), "D:\\");
  EXPECT_EQ(ChangeDir("c:sub"), 0);
  EXPECT_EQ(GetCurrentDir(), "C:\\SUB");
  EXPECT_EQ(ChangeDir(".."), 0);
  EXPECT_EQ(GetCurrentDir(), "C:\\");
}

TEST_F(DosPath, MakeAndRemoveDirectories) {
  EXPECT_EQ(MakeDir("C:\\VELTRANO"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(Host("c/VELTRANO")));
  EXPECT_EQ(MakeDir("C:\\veltrano"), 5);   // exists already
  EXPECT_EQ(MakeDir("C:\\NOPE\\DEEP"), 3); // one level only
  EXPECT_EQ(ChangeDir("C:\\VELTRANO"), 0);
  EXPECT_EQ(RemoveDir("C:\\VELTRANO"), 16); // the current directory stays
  EXPECT_EQ(ChangeDir("\\"), 0);
  EXPECT_EQ(RemoveDir("C:\\SUB"), 5); // not empty
  EXPECT_EQ(RemoveDir("C:\\VELTRANO"), 0);
  EXPECT_EQ(RemoveDir("C:\\VELTRANO"), 3);
}

TEST_F(DosPath, DeleteAndRename) {
  EXPECT_EQ(DeleteDosFile("C:\\MISSING.DAT"), 2);
  EXPECT_EQ(DeleteDosFile("C:\\NODIR\\X.DAT"), 3);
  EXPECT_EQ(DeleteDosFile("C:\\SUB"), 5);
  EXPECT_EQ(RenameDosFile("FILE.TXT", "\\MOVED.TXT"), 0);
  EXPECT_EQ(Get("c/MOVED.TXT"), "x");
  EXPECT_EQ(RenameDosFile("\\MOVED.TXT", "\\VELTRANO.LOG"), 5); // never over another file
  EXPECT_EQ(RenameDosFile("\\MOVED.TXT", "D:\\MOVED.TXT"), 17);
  EXPECT_EQ(RenameDosFile("\\MISSING.TXT", "\\X.TXT"), 2);
  EXPECT_EQ(RenameDosFile("\\veltrano.log", "\\VELTRANO.LOG"), 0); // change of case
  EXPECT_TRUE(Exists("c/VELTRANO.LOG"));
  EXPECT_FALSE(Exists("c/veltrano.log"));
  EXPECT_EQ(DeleteDosFile("C:\\VELTRANO.LOG"), 0);
  EXPECT_FALSE(Exists("c/VELTRANO.LOG"));
}

TEST(DosTime, PacksAndUnpacks) {
  struct Case {
    int Y, Mo, D, H, Mi, S;
    uint32_t Packed;
  } cases[] = {
      {1980, 1, 1, 0, 0, 0, 0x00210000},
      {1991, 1, 5, 12, 30, 44, (11u << 25 | 1u << 21 | 5u << 16 | 12u << 11 | 30u << 5 | 22u)},
      {2107, 12, 31, 23, 59, 58, 0xFF9FBF7D},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PackDosTime(c.Y, c.Mo, c.D, c.H, c.Mi, c.S), c.Packed) << c.Y;
    int y, mo, d, h, mi, s;
    UnpackDosTime(c.Packed, y, mo, d, h, mi, s);
    EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s}),
              (std::vector<int>{c.Y, c.Mo, c.D, c.H, c.Mi, c.S}));
  }
}

} // namespace
