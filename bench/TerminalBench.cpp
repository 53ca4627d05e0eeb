// Received text through ReceiveChar, the terminal window and the capture log,
// headless, the far end sending a long briefing as fast as the line takes.
// Goal: at least 1 MB/s, and every line sent is in the log, in order.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "online/CaptureLog.h"
#include "online/InstallationId.h"
#include "online/Online.h"
#include "online/SerialPort.h"
#include "platform/FakeLine.h"
#include "platform/HostSettings.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "platform/SerialKit.h"
#include "sim/ServiceWeather.h"
#include "startup/Config.h"
#include "startup/StartupState.h"
#include "tests/support/Pc.h"
#include "tests/support/ScreenRead.h"
#include "toolkit/Windows.h"

namespace {

// A few megabytes of the service's coded weather, CR LF line ends.
std::string Briefing(size_t atLeast, size_t& lines) {
  std::string text;
  lines = 0;
  for (int day = 1; text.size() < atLeast; day = day % 28 + 1)
    for (const std::string& line :
         WrapLines(WeatherLines(WxProduct::FullBriefing, WxMoment{day, 12, 0}), 80)) {
      text += line + "\r\n";
      ++lines;
    }
  return text;
}

void BM_ReceivedTextToTheLog(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "veltran-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  size_t lines = 0;
  const std::string text = Briefing(static_cast<size_t>(state.range(0)), lines);
  for (auto _ : state) {
    ResetPc();
    ResetHostSettings();
    HostSettings().Drives['C'] = dir;
    HostSettings().CurrentDrive = 'C';
    HostSettings().CurrentDir = "\\";
    std::filesystem::remove(dir + "/VELTRANO.LOG");
    ResetStartupState();
    ResetInstallationId();
    Config = ConfigRecord{};
    DefaultSettings();
    InitScreen();
    InitSerialLayer();
    std::ofstream(dir + "/VELTRANO.ID") << "VLT00001\r\n";
    FakeLine& line = AttachFakeLine(1);
    line.Instant = false; // read a part at a time, as from a host line
    OpenPort(1, 2400, 'N', 8, 1);
    line.Feed("\x06");
    size_t fed = 0;
    std::chrono::steady_clock::time_point start;
    // The far end sends whenever the program waits; Esc once all is read.
    SetIdleHook([&] {
      // not before the terminal has started (the status line's key hints)
      if (ScreenText(24, 2, 10) != "F1 - Help") return;
      if (fed == 0) start = std::chrono::steady_clock::now();
      if (fed < text.size()) {
        const size_t n = std::min<size_t>(64 * 1024, text.size() - fed);
        line.Feed(std::string_view(text).substr(fed, n));
        fed += n;
      } else if (line.Incoming.empty() && KitInputCount(1) == 0 && !KeyPressed()) {
        PushKey(27);
      }
    });
    OpenCaptureLog();
    DrawStatusLine(false, false);
    RunTerminal();
    const auto end = std::chrono::steady_clock::now();
    CloseCaptureLog();
    SetIdleHook(nullptr);
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());

    std::ifstream in(dir + "/VELTRANO.LOG", std::ios::binary);
    std::string log((std::istreambuf_iterator<char>(in)), {});
    // header, the lines, footer
    const size_t body = log.find("\r\n") + 2;
    if (log.compare(body, text.size(), text) != 0) state.SkipWithError("the log lost text");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["lines"] = static_cast<double>(lines);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReceivedTextToTheLog)->Arg(4 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
