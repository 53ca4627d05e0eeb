// The report viewer on a large capture log, headless, from the page cache.
// Goals: the first view (the counting pass) at 1 GB/s or more; End costs at
// most two buffer reads; peak memory the same for a 1 MiB and a 1 GiB log.
//
//   viewer_bench [benchmark flags]   generates the logs in /tmp, runs the
//                                    benchmarks and the memory comparison,
//                                    removes the logs
//   viewer_bench --rss FILE          one viewing session on FILE, prints
//                                    its peak resident set (used by the above)
// VIEWER_BENCH_MIB sets the large log's size in MiB (default 1024).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/Dos.h"
#include "platform/HostSettings.h"
#include "platform/Idle.h"
#include "platform/Keyboard.h"
#include "tests/support/Pc.h"
#include "tests/support/ScreenRead.h"
#include "toolkit/Viewer.h"
#include "toolkit/Windows.h"

namespace {

namespace fs = std::filesystem;

struct Logs {
  fs::path Dir, Small, Large;
  uint64_t LargeBytes = 0;
};
Logs TheLogs;

// Session text much like a real capture: lines of 20 to 110 characters,
// CR LF, a session header now and then.
void WriteLog(const fs::path& path, uint64_t bytes) {
  static const char* const Words[] = {"METAR",  "KDEN",   "121753Z", "27015G25KT", "10SM", "FEW080",
                                      "SCT120", "BKN250", "M02/M13", "A2992",      "RMK",  "AO2",
                                      "PK",     "WND",    "SLP152",  "TAF",        "AMD",  "FM1900",
                                      "VCSH",   "OVC035", "PROB30",  "TEMPO"};
  std::ofstream out(path, std::ios::binary);
  std::string chunk;
  uint32_t seed = 12345;
  uint64_t written = 0, line = 0;
  while (written < bytes) {
    chunk.clear();
    while (chunk.size() < (4u << 20)) {
      if (++line % 5000 == 1) {
        chunk += "*** DUAT Session - Access on: 01/05/1991 12:00:00 ***\r\n";
        continue;
      }
      seed = seed * 1103515245u + 12345u;
      const size_t target = 20 + (seed >> 16) % 91;
      std::string text;
      while (text.size() < target) {
        seed = seed * 1103515245u + 12345u;
        text += Words[(seed >> 16) % std::size(Words)];
        text += ' ';
      }
      text.resize(target);
      chunk += text + "\r\n";
    }
    const uint64_t take = std::min<uint64_t>(chunk.size(), bytes - written);
    out.write(chunk.data(), static_cast<std::streamsize>(take));
    written += take;
  }
}

void StartPc(const fs::path& dir) {
  ResetPc();
  SetStuckLimit(0);
  HostSettings().Drives['C'] = dir.string();
  HostSettings().CurrentDrive = 'C';
  HostSettings().CurrentDir.assign(1, '\\'); // the root
  InitScreen();
}

// One call of the viewer pressing keys, one per idle turn, then Esc.
// atKey(i) runs just before key i is pressed (i == keys.size(): Esc).
void View(const fs::path& file, const std::vector<uint8_t>& scans,
          const std::function<void(size_t)>& atKey = {}, const char* mark = "- Access on:") {
  size_t next = 0;
  SetIdleHook([&] {
    if (atKey) atKey(next);
    if (next < scans.size())
      PushExtendedKey(scans[next]);
    else
      PushKey(27);
    ++next;
  });
  WindowStack stack;
  DosFile printer;
  printer.Open("NUL", DosFile::Write);
  ViewReport(stack, {.FirstFile = "C:\\" + file.filename().string(),
                     .Left = 1,
                     .Top = 2,
                     .TextWidth = 76,
                     .PageHeight = 17,
                     .NextMarkKey = Scan::F3,
                     .PrevMarkKey = Scan::F4,
                     .MarkText = mark,
                     .Sideways = true,
                     .Printer = &printer});
  SetIdleHook({});
}

void BM_FirstView(benchmark::State& state, const fs::path* file) {
  StartPc(file->parent_path());
  const auto bytes = static_cast<int64_t>(fs::file_size(*file));
  for (auto _ : state)
    View(*file, {});
  state.SetBytesProcessed(state.iterations() * bytes);
}

// End from the first page: time of the key alone and the buffer reads it made.
void BM_EndKey(benchmark::State& state, const fs::path* file) {
  StartPc(file->parent_path());
  for (auto _ : state) {
    long readsBefore = 0;
    auto t0 = std::chrono::steady_clock::now();
    double seconds = 0;
    View(*file, {Scan::End}, [&](size_t key) {
      if (key == 0) {
        readsBefore = ViewerStats().BufferReads;
        t0 = std::chrono::steady_clock::now();
      } else if (key == 1) {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["EndBufferReads"] =
            static_cast<double>(ViewerStats().BufferReads - readsBefore);
      }
    });
    state.SetIterationTime(seconds);
  }
}

// F3 for a mark the file does not hold walks every line to the end.
void BM_SearchToEnd(benchmark::State& state, const fs::path* file) {
  StartPc(file->parent_path());
  const auto bytes = static_cast<int64_t>(fs::file_size(*file));
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    double seconds = 0;
    View(
        *file, {Scan::F3},
        [&](size_t key) {
          if (key == 0) t0 = std::chrono::steady_clock::now();
          if (key == 1)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        },
        "NO SUCH MARK");
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// F7 to NUL: the whole file read as text lines and printed.
void BM_PrintWholeFile(benchmark::State& state, const fs::path* file) {
  StartPc(file->parent_path());
  const auto bytes = static_cast<int64_t>(fs::file_size(*file));
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    double seconds = 0;
    View(*file, {Scan::F7}, [&](size_t key) {
      if (key == 0) t0 = std::chrono::steady_clock::now();
      if (key == 1)
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    });
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// A whole session: count, End, page up, search, Home, print the page.
int RssSession(const char* path) {
  const fs::path file = fs::absolute(path);
  StartPc(file.parent_path());
  View(file, {Scan::End, Scan::PgUp, Scan::PgUp, Scan::F4, Scan::Home, Scan::PgDn, Scan::F3,
              Scan::Right, Scan::F8});
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}

// Peak resident set of a child running one session on the file, in KiB.
long ChildRss(const char* self, const fs::path& file) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 1);
    execl(self, self, "--rss", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--rss") return RssSession(argv[2]);

  const char* mib = std::getenv("VIEWER_BENCH_MIB");
  TheLogs.LargeBytes = (mib ? std::strtoull(mib, nullptr, 10) : 1024) << 20;
  const fs::space_info space = fs::space(fs::temp_directory_path());
  if (space.available < TheLogs.LargeBytes + (4ull << 30)) {
    std::fprintf(stderr, "not enough free space in %s for the large log\n",
                 fs::temp_directory_path().c_str());
    return 1;
  }
  std::string dir = (fs::temp_directory_path() / "veltran-viewer-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  TheLogs.Dir = dir;
  TheLogs.Small = TheLogs.Dir / "SMALL.LOG";
  TheLogs.Large = TheLogs.Dir / "LARGE.LOG";
  WriteLog(TheLogs.Small, 1u << 20);
  WriteLog(TheLogs.Large, TheLogs.LargeBytes);

  benchmark::RegisterBenchmark("FirstView/1MiB", BM_FirstView, &TheLogs.Small)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FirstView/large", BM_FirstView, &TheLogs.Large)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2);
  benchmark::RegisterBenchmark("EndKey/large", BM_EndKey, &TheLogs.Large)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("SearchToEnd/large", BM_SearchToEnd, &TheLogs.Large)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RegisterBenchmark("PrintWholeFile/large", BM_PrintWholeFile, &TheLogs.Large)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const long small = ChildRss(argv[0], TheLogs.Small);
  const long large = ChildRss(argv[0], TheLogs.Large);
  std::printf("Peak resident set of one session: 1 MiB log %ld KiB, %llu MiB log %ld KiB\n", small,
              static_cast<unsigned long long>(TheLogs.LargeBytes >> 20), large);
  fs::remove_all(TheLogs.Dir);
  // Memory must not grow with the file: allow 1 MiB of noise.
  return small > 0 && large > 0 && large - small <= 1024 ? 0 : 2;
}
