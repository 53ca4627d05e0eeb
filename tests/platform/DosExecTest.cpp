/*
 * Tests ExecProgram, which runs a host program named by a DOS path with a command tail. The
 * fixture places a shell script that writes each argument in brackets, then its working directory,
 * into VELTRANO.DEC and exits with 3. It also places an executable text file and a script without
 * the execute bit. ExecProgram returns a DOS error and stores the program's exit status through
 * its last argument. SetExecHooks callbacks run around the call.
 */
#include "DosTestFolder.h"
#include "platform/Dos.h"

namespace {

class DosExec : public DosTestFolder {
protected:
  void SetUp() override {
    DosTestFolder::SetUp();
    Put("c/DECODER/decode", "#!/bin/sh\n"
                            "for a in \"$@\"; do echo \"[$a]\"; done > VELTRANO.DEC\n"
                            "pwd >> VELTRANO.DEC\n"
                            "exit 3\n");
    // Without the execute bits this script would fail like the NOEXEC case.
    chmod(Host("c/DECODER/decode").c_str(), 0755);
    Put("c/DECODER/plain.txt", "not a program\n");
    // Marked executable, but its content is not a program, so it gives 11.
    chmod(Host("c/DECODER/plain.txt").c_str(), 0755);
    // Left without execute bits, so running it gives 5.
    Put("c/DECODER/noexec", "#!/bin/sh\n");
    std::filesystem::create_directories(Host("c/VELTRANO"));
  }
};

TEST_F(DosExec, RunsWithArgumentVectorInCurrentDirectory) {
  ASSERT_EQ(ChangeDir("C:\\VELTRANO"), 0);
  std::vector<std::string> calls;
  SetExecHooks([&] { calls.push_back("before"); }, [&] { calls.push_back("after"); });
  int code = -1;
  // The tail is split on blanks only; the expected output shows "*", "$" and ";" reaching the
  // program unchanged. The upper-case DOS name finds the lower-case host file.
  EXPECT_EQ(ExecProgram("C:\\DECODER\\DECODE", "  VELTRANO.LOG  *  $HOME;ls  ", &code), 0);
  // Clears the hooks so they do not fire in later tests.
  SetExecHooks(nullptr, nullptr);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
  std::string out = Get("c/VELTRANO/VELTRANO.DEC");
  // The pwd line starts with '/', so everything before the first '/' is the bracketed argument
  // lines.
  EXPECT_EQ(out.substr(0, out.find('/')), "[VELTRANO.LOG]\n[*]\n[$HOME;ls]\n");
  EXPECT_NE(out.find("/c/VELTRANO\n"), std::string::npos) << out;
}

TEST_F(DosExec, ErrorCodes) {
  struct Case {
    const char* Program;
    int Code;
  } cases[] = {
      {"C:\\DECODER\\MISSING.EXE", 2}, {"C:\\NODIR\\DECODE", 3},
      {"C:\\DECODER\\NOEXEC", 5},      {"C:\\DECODER", 5},
      {"C:\\DECODER\\PLAIN.TXT", 11},  {"", 2},
  };
  for (const auto& c : cases) {
    int code = -1;
    EXPECT_EQ(ExecProgram(c.Program, "", &code), c.Code) << c.Program;
    // When the program cannot be started, the exit status is set to 0, not left at -1.
    EXPECT_EQ(code, 0) << c.Program;
  }
}

} // namespace
