// Time from the program's start to the first complete main-menu screen,
// headless, with a settings file already in place (the usual start).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/HostSettings.h"
#include "platform/Idle.h"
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

void BM_StartupToMainMenu(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "veltran-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ResetHostSettings();
  MapTempDrive(dir);
  char name[] = "veltran";
  char* argv[] = {name, nullptr};

  // A first start creates the settings file; the timed starts find it.
  ResetPc();
  ResetStartupState();
  ScriptKeyAfter(1, 27);
  RunVeltran(1, argv);

  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    ResetPc();
    ResetStartupState();
    // The menu's first wait for a key is the moment the screen is complete.
    Clock::time_point start, menu;
    bool seen = false;
    SetIdleHook([&] {
      if (!seen) {
        menu = Clock::now();
        seen = true;
      }
    });
    ScriptKeyAfter(1, 27);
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
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToMainMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
