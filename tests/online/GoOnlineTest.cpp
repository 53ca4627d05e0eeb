// Main-menu choice 1 from the log's question to the hang-up: a modem that
// answers and connects, the briefing service behind it.
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TerminalFixture.h"
#include "online/Modem.h"
#include "platform/Console.h"
#include "platform/TextScreen.h"

namespace {

class GoOnlineTest : public TerminalTest {
protected:
  // Each test gets a connected briefing service and a fake modem, with the main-menu screen marked
  // so it can be checked afterwards.
  void SetUp() override {
    TerminalTest::SetUp();
    ConnectService();
    Config.LinesPerPage = "0";
    // A modem: OK to commands, CONNECT to the dial, then the service.
    Line->OnSent = [this, command = std::string()](FakeLine& line, std::string_view bytes) mutable {
      if (Online) {
        Service->Received(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        Pump();
        return;
      }
      for (char c : bytes) {
        if (c != '\r') {
          command += c;
          continue;
        }
        if (command.find("ATD") != std::string::npos) {
          line.Feed("\r\nCONNECT 2400\r\n");
          Online = true;
        } else if (command.find("AT") != std::string::npos) {
          line.Feed("\r\nOK\r\n");
        }
        command.clear();
      }
    };
    // A letter pattern fills the screen so that MenuScreenBack can tell whether the screen was
    // restored after the session.
    for (int row = 0; row < ScreenRows; ++row)
      for (int col = 0; col < ScreenCols; ++col)
        PokeCell(col, row, static_cast<uint8_t>('a' + (row + col) % 26), 0x1E);
  }
  bool MenuScreenBack() const {
    for (int row = 0; row < ScreenRows; ++row)
      for (int col = 0; col < ScreenCols; ++col)
        if (PeekCell(col, row).Ch != 'a' + (row + col) % 26) return false;
    return true;
  }
  // Quiet means the line, the service and the kit's input are all empty and the RX ticker ends in
  // "..".
  bool Quiet() const {
    return Line->Incoming.empty() && Service->Pending() == 0 && KitInputCount(1) == 0 &&
           RxTicker.Text.ends_with("..");
  }
  bool Online = false;
  bool SawTitle = false;
};

TEST_F(GoOnlineTest, WholeSessionFromTheLogToTheHangUp) {
  // Esc is scripted only once things are quiet at the service's main menu, so the session ends
  // from a settled point.
  OnIdle = [this] {
    SawTitle = SawTitle || ScreenText(1).find("SPECIAL RECORDER VERSION") != std::string::npos;
    if (Quiet() && Service->Now() == BriefingService::State::MainMenu) ScriptKeyAfter(10, 27);
  };
  GoOnline();
  EXPECT_TRUE(SawTitle);
  EXPECT_TRUE(Line->Sent.find("ATDT1-800-555-0100\r") != std::string::npos) << Line->Sent;
  EXPECT_TRUE(Line->Sent.ends_with("+++ATH0\r")) << "hung up";
  const std::string log = ReadBytes("VELTRANO.LOG");
  EXPECT_TRUE(log.starts_with("--------------------- Access on: 03/07/1991 @ 09:")) << log;
  EXPECT_NE(log.find("\r\nAccess Code..DEMO1991\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("MAIN MENU"), std::string::npos) << log;
  // The modem's own words come before the capture starts, so none of them are in the log.
  EXPECT_EQ(log.find("CONNECT"), std::string::npos) << "the modem's words are not captured";
  EXPECT_TRUE(log.ends_with(CaptureFooter() + "\r\n\x1A"));
  const std::string history = ReadBytes("DUATREC.HIS");
  // 27 bytes: a five-character id, a blank, a 10-character date, a blank, an 8-character time,
  // then CR LF.
  EXPECT_EQ(history.size(), 27u) << history;
  EXPECT_TRUE(history.starts_with("04711 03/07/1991 09:")) << history;
  EXPECT_TRUE(MenuScreenBack()) << ScreenDump();
}

TEST_F(GoOnlineTest, EscAtTheLogsQuestionDialsNothing) {
  WriteBytes("VELTRANO.LOG", "OLD\r\n\x1A");
  ScriptKeys("\x1B");
  GoOnline();
  EXPECT_EQ(Line->Sent, "");
  EXPECT_EQ(ReadBytes("VELTRANO.LOG"), "OLD\r\n\x1A");
  EXPECT_TRUE(MenuScreenBack());
}

TEST_F(GoOnlineTest, LogThatCannotBeWrittenIsNamedAndNothingIsDialled) {
  LogFileName = "NOSUCH\\VELTRANO.LOG";
  bool named = false;
  OnIdle = [&] {
    if (!named && OnScreen("Unable to Write NOSUCH\\VELTRANO.LOG")) {
      named = true;
      PushKey(13);
    }
  };
  GoOnline();
  EXPECT_TRUE(named);
  EXPECT_EQ(Line->Sent, "");
  EXPECT_TRUE(MenuScreenBack());
}

TEST_F(GoOnlineTest, HandshakeWithoutAckIsABadConnection) {
  // The modem still connects, but with no service behind it nothing answers the handshake. The
  // call still counts as connected, so it gets its history line and a closed log.
  Service.reset(); // nobody answers behind the modem
  Line->OnSent = [this, command = std::string()](FakeLine& line, std::string_view bytes) mutable {
    for (char c : bytes) {
      if (c != '\r') {
        command += c;
        continue;
      }
      if (command.find("ATD") != std::string::npos)
        line.Feed("\r\nCONNECT 2400\r\n");
      else if (command.find("AT") != std::string::npos)
        line.Feed("\r\nOK\r\n");
      command.clear();
    }
  };
  SetIdleHook([this] {
    if (OnScreen("Bad Connection - Please Try Again")) {
      // SawTitle is used here only to record that the message appeared.
      SawTitle = true;
      ScriptKeyAfter(10, 13);
    }
  });
  GoOnline();
  EXPECT_TRUE(SawTitle);
  EXPECT_TRUE(ReadBytes("DUATREC.HIS").starts_with("04711 ")) << "a connected call has its line";
  EXPECT_TRUE(ReadBytes("VELTRANO.LOG").ends_with(CaptureFooter() + "\r\n\x1A"));
}

// The disk fills while the briefing comes in: the pilot is told, the
// session goes on without capture, the lines written before stay.
TEST_F(GoOnlineTest, DiskThatFillsTurnsCaptureOff) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The file-size limit is set only in the child, so the parent process and the tests after this
  // one keep writing normally. The child reports its outcome through the pipe.
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process, so the program sees a failed write.
    signal(SIGXFSZ, SIG_IGN);
    bool told = false, briefed = false, statusKept = false;
    int step = 0;
    OnIdle = [&] {
      told = told || OnScreen("Disk Write Error, Capture Off");
      if (OnScreen("Disk Write Error, Capture Off")) ScriptKeyAfter(10, 13);
      if (!Quiet()) return;
      if (step == 0 && Service->Now() == BriefingService::State::MainMenu) {
        step = 1;
        // The limit is set only after the main menu is reached, so the header and the early lines
        // are already on disk.
        rlimit small{4000, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &small);
        ScriptKeyAfter(10, '2');
        ScriptKeyAfter(10, 13);
      } else if (step == 1 && Service->Now() == BriefingService::State::Briefing) {
        step = 2;
        ScriptKeyAfter(10, '7');
        ScriptKeyAfter(10, 13);
      } else if (step == 2 && Service->Now() == BriefingService::State::Briefing) {
        briefed = true;
        // the text went on in the terminal's window, under the title
        statusKept = ScreenText(24, 2, 10) == "F1 - Help" &&
                     ScreenText(1).find("Veltrano") != std::string::npos;
        ScriptKeyAfter(10, 27);
      }
    };
    GoOnline();
    std::string report = std::string("told=") + (told ? "1" : "0") +
                         " briefed=" + (briefed ? "1" : "0") +
                         " status=" + (statusKept ? "1" : "0");
    ssize_t ignored = write(fds[1], report.data(), report.size());
    (void)ignored;
    // _exit ends the child without running the exit handlers it copied from the test process.
    _exit(0);
  }
  // The parent closes its own write end first; otherwise read would never see end of file after
  // the child exits.
  close(fds[1]);
  std::string report;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    report.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(report, "told=1 briefed=1 status=1");
  const std::string log = ReadBytes("VELTRANO.LOG");
  // The log stays within the limit yet keeps the lines written before the failure.
  EXPECT_LE(log.size(), 4000u);
  EXPECT_NE(log.find("\r\nAccess Code..DEMO1991\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("MAIN MENU"), std::string::npos);
}

} // namespace
