// Making the destination directory and copying the files into it.
#include <sys/stat.h>

#include <filesystem>

#include "installer/Installer.h"
#include "platform/Console.h"
#include "platform/Dos.h"

const char* const InstallFileList[InstallFileCount + 1] = {"",
                                                           "VELTRANO.BAT",
                                                           "VELTRANO.HP3",
                                                           "VELTRANO.HP2",
                                                           "VELTRANO.HP1",
                                                           "VELTRANO.HP4",
                                                           "VELTRANO.HP5",
                                                           "VELTRAN.EXE",
                                                           "CONFIG.FIL",
                                                           "READ.ME",
                                                           "VSETUP.EXE",
                                                           "VIREV00.CTB",
                                                           "VIREV01.CTB",
                                                           "VIREV03.CTB",
                                                           "VIREV05.CTB",
                                                           "VIREV06.CTB",
                                                           "VIREV07.CTB",
                                                           "EGAVGA.BGI",
                                                           "LITT.CHR",
                                                           "VELTRANO.DEF",
                                                           "VELTRANO.LOG",
                                                           "REZEDOR.PIC"};

std::string SourceDrive;
std::string DestinationDir;
uint16_t CopyCount = 0;

namespace {

// False for Quit, the only way to give up; R and Esc try again.
bool AskRetry(const char* question) {
  ChoiceBox = RetryChoice;
  ChoiceBox.Question = question;
  return AskChoice(ChoiceBox, SetupStack) != 'Q';
}

// One dot before each read. False when a write failed, so the file would be
// short.
bool CopyBody(DosFile& source, DosFile& dest) {
  char buf[4096];
  for (;;) {
    Write(".");
    size_t got = source.ReadBlock(buf, sizeof buf);
    if (got == 0) return true;
    if (dest.WriteBlock(buf, got) != 0) return false;
  }
}

// The installed programs and the launcher must stay runnable: the copy gets
// the source's permission bits, and stays writable by its owner so that a
// later installation can replace it.
void KeepHostMode(const std::string& from, const std::string& to) {
  struct stat st;
  if (from.empty() || to.empty() || stat(from.c_str(), &st) != 0) return;
  chmod(to.c_str(), (st.st_mode & 0777) | S_IRUSR | S_IWUSR);
}

// A source letter changed after the destination was checked can still name
// the destination's folder; creating the copy would empty the original.
bool SameFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  return !from.empty() && !to.empty() && std::filesystem::equivalent(from, to, ec);
}

bool OnDiskette(const std::string& sourceDos) {
  DosFile f;
  return f.Open(sourceDos, DosFile::Read) == 0;
}

} // namespace

bool MakeDestinationDir() {
  if (ChangeDir(DestinationDir) == 0) return true;
  WriteLn("Creating Subdirectory...");
  if (MakeDir(DestinationDir) == 0) return true;
  ErrorBox("Unable to Create Subdirectory", 1, 0, SetupStack);
  return false;
}

bool CopyOneFile(int n) {
  const std::string name = InstallFileList[n];
  const std::string sourceDos = SourceDrive + ":" + name;
  const std::string destDos = DestinationDir + "\\" + name;
  bool quit = false;
  Write("Copying " + name + " from " + SourceDrive + " to " + DestinationDir);

  DosFile source;
  while (source.Open(sourceDos, DosFile::Read) != 0)
    if (!AskRetry("Unable to Read Source Diskette")) {
      quit = true;
      break;
    }

  // Host names of both ends, looked up once for the checks below.
  const std::string from = HostPath(sourceDos), to = HostPath(destDos);
  if (source.IsOpen() && !SameFile(from, to)) {
    uint32_t stamp = 0;
    source.GetTime(stamp);
    RemoveStaleReplacements(destDos); // left by an installation that was killed
    DosFile dest;
    for (;;) {
      // The copy takes the old file's place only once it is whole: stopped
      // at any moment, the folder holds the old program or the new one.
      if (dest.Open(destDos, DosFile::Replace) == 0) {
        // A failed write (a full disk) is offered for retry like a failed
        // create: a short file must not pass as installed.
        bool written = CopyBody(source, dest);
        dest.SetTime(stamp);
        if (dest.Close() == 0 && written) {
          KeepHostMode(from, to);
          break;
        }
      }
      if (!AskRetry("Unable to Create/Write File.")) {
        quit = true;
        break;
      }
      source.Seek(0);
    }
  }
  source.Close();
  WriteLn();
  return !quit;
}

void CopyAllFiles() {
  CopyCount = 1;
  // Deleted whatever its mode (an existence test that opens it for writing
  // would miss a read-only one); none there is no error.
  DeleteDosFile(DestinationDir + "\\VELTRANO.DEF");
  bool quit = false;
  while (CopyCount <= RequiredFileCount && !quit) {
    if (CopyOneFile(CopyCount))
      ++CopyCount;
    else
      quit = true;
  }
  for (int n = RequiredFileCount + 1; n <= InstallFileCount; ++n)
    if (OnDiskette(SourceDrive + ":" + InstallFileList[n]) && CopyOneFile(n)) ++CopyCount;
}

bool CopyingComplete() {
  return CopyCount >= RequiredFileCount + 1;
}
