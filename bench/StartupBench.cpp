// Time from the program's start to the first complete main-menu screen,
// headless, with a settings file already in place (the usual start). The
// argument is the length in megabytes of a CONFIG.FIL of one line (0: the
// shipped file is absent).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/HostSettings.h"
#include "platform/Idle.h"
#include "platform/SerialKit.h"
#include "startup/StartupState.h"
#include "startup/Veltran.h"
#include "tests/support/Pc.h"
#include "tests/support/ScreenRead.h"

namespace {

void MapTempDrive(const std::string& dir) {
  HostSettingsRecord& host = HostSettings();
  host.Drives['C'] = dir;
  host.CurrentDrive = 'C';
  host.CurrentDir.assign(1, '\\'); // the root
  host.Lpt[1] = PrinterTarget{PrinterTarget::File, dir + "/LPT1.PRN"};
}

// No modem: the port's own start is not what is timed here.
uint16_t NoPort(uint16_t, uint16_t, char, uint8_t, uint8_t) {
  return KitStatus::PortNotOpen;
}
void NoModem(int, int) {}
void NoClose(uint16_t) {}

void BM_StartupToMainMenu(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "veltran-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ResetHostSettings();
  MapTempDrive(dir);
  StartupPortCalls = {NoPort, NoModem, NoClose};
  if (state.range(0) > 0) {
    std::ofstream config(dir + "/CONFIG.FIL", std::ios::binary);
    const std::string block(1 << 20, 'C');
    config << "DC";
    for (int64_t i = 0; i < state.range(0); ++i)
      config << block;
    config << "\r\n";
  }
  char name[] = "veltran";
  char* argv[] = {name, nullptr};

  // A first start creates the settings file; the timed starts find it.
  ResetPc();
  ResetStartupState();
  ScriptKeyAfter(5, 27);
  RunVeltran(1, argv);

  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    ResetPc();
    ResetStartupState();
    // The menu's first wait for a key with its last line drawn is the moment
    // the screen is complete.
    Clock::time_point start, menu;
    bool seen = false;
    SetIdleHook([&] {
      if (!seen && ScreenText(12).find("Press <Esc> to QUIT") != std::string::npos) {
        menu = Clock::now();
        seen = true;
      }
    });
    ScriptKeyAfter(5, 27);
    start = Clock::now();
    int code = RunVeltran(1, argv);
    SetIdleHook(nullptr);
    if (code != 0 || !seen) {
      state.SkipWithError("the program did not reach its main menu");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(menu - start).count());
  }
  ResetStartupState();
  ResetStartupPortCalls();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToMainMenu)
    ->Arg(0)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
