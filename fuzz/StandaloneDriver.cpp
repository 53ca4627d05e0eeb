// Runs a fuzz target without libFuzzer: first every file (or every file in a
// folder) named on the command line, then pseudo-random inputs from a fixed
// seed. The input that stops the run is written to crash-<target>.bin.
// Generated inputs are at most the target's own length limit (FUZZ_MAX_LEN)
// unless --max-len says otherwise. At the end it tells the inputs a second.
//   driver [--runs N] [--seconds S] [--seed X] [--timeout S] [--max-len N] [paths...]
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "FuzzTarget.h"

#ifndef FUZZ_TARGET_NAME
#define FUZZ_TARGET_NAME "target"
#endif
#ifndef FUZZ_MAX_LEN
#define FUZZ_MAX_LEN 65536
#endif

extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// The input being run, kept where a dying process can still write it out.
std::vector<uint8_t> Current;
char CrashFile[256];

void SaveCurrent() {
  const int fd = ::open(CrashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  size_t done = 0;
  while (done < Current.size()) {
    const ssize_t n = ::write(fd, Current.data() + done, Current.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  static const char note[] = "input saved as crash file\n";
  [[maybe_unused]] ssize_t ignored = ::write(2, note, sizeof note - 1);
}

void OnFatalSignal(int sig) {
  if (sig == SIGALRM) {
    static const char note[] = "input took too long: a hang\n";
    [[maybe_unused]] ssize_t ignored = ::write(2, note, sizeof note - 1);
  }
  SaveCurrent();
  ::signal(sig, SIG_DFL);
  if (sig == SIGALRM) ::signal(SIGABRT, SIG_DFL), ::abort();
  ::raise(sig);
}

void Run(const std::vector<uint8_t>& input, unsigned timeout) {
  Current = input;
  ::alarm(timeout);
  LLVMFuzzerTestOneInput(Current.data(), Current.size());
  ::alarm(0);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Inputs the text and key parsers find hardest: line ends, Ctrl-Z, Esc,
// CSI bodies, long lines, and corpus files bent a little.
class Generator {
public:
  Generator(uint32_t seed, size_t maxSize, std::vector<std::vector<uint8_t>> corpus)
      : rng_(seed), maxSize_(maxSize), corpus_(std::move(corpus)) {}

  std::vector<uint8_t> Next() {
    switch (Pick(8)) {
    case 0:
      return RandomBytes(SmallSize());
    case 1:
      return RandomBytes(Pick(maxSize_ + 1));
    case 2:
      return Runs();
    case 3:
      return LongLines();
    case 4:
      return Sequences();
    default:
      return Mutated();
    }
  }

private:
  size_t Pick(size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_);
  }
  uint8_t Byte() { return static_cast<uint8_t>(Pick(256)); }
  size_t SmallSize() { return std::min(Pick(2) ? Pick(16) : Pick(2048), maxSize_); }

  std::vector<uint8_t> RandomBytes(size_t n) {
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v)
      b = Byte();
    return v;
  }

  // Runs of the bytes that end lines, files and key sequences, mixed with text.
  std::vector<uint8_t> Runs() {
    static constexpr uint8_t Special[] = {'\r', '\n', 0x1A, 0x1B, 0, '[', ';', 'O', ' ', 0xFF};
    std::vector<uint8_t> v;
    const size_t target = Pick(2) ? Pick(512) : Pick(maxSize_ + 1);
    while (v.size() < target) {
      const uint8_t b = Pick(3) ? Special[Pick(std::size(Special))] : Byte();
      v.insert(v.end(), std::min(1 + Pick(Pick(4) ? 8 : 9000), target - v.size() + 1), b);
    }
    v.resize(std::min(v.size(), maxSize_));
    return v;
  }

  // Lines around and far past 255 characters and the viewer's 8000-byte buffer.
  std::vector<uint8_t> LongLines() {
    static constexpr size_t Lengths[] = {0, 1, 254, 255, 256, 4095, 4096, 4097, 7999, 8000, 8001};
    static constexpr const char* Ends[] = {"\r\n", "\n", "\r", "\n\r", "\x1A", ""};
    std::vector<uint8_t> v;
    while (v.size() < maxSize_ && Pick(6)) {
      const size_t len = Pick(3) ? Lengths[Pick(std::size(Lengths))] : Pick(maxSize_);
      const uint8_t fill = Pick(2) ? static_cast<uint8_t>('a' + Pick(26)) : Byte();
      v.insert(v.end(), len, fill);
      const char* end = Ends[Pick(std::size(Ends))];
      v.insert(v.end(), end, end + std::strlen(end));
    }
    v.resize(std::min(v.size(), maxSize_));
    return v;
  }

  // Terminal escape sequences, whole, cut short or with wild parameters.
  std::vector<uint8_t> Sequences() {
    static constexpr const char* Parts[] = {
        "\x1B", "\x1B[",    "\x1BO",     "\x1B[[",   "1",        ";",  "5",  "~", "A",
        "P",    "\x1B\x1B", "999999999", "\xC3\xA9", "\xE2\x94", "\r", "\n", "x"};
    std::vector<uint8_t> v;
    const size_t parts = Pick(2) ? Pick(20) : Pick(4000);
    for (size_t i = 0; i < parts && v.size() < maxSize_; ++i) {
      const char* p = Parts[Pick(std::size(Parts))];
      v.insert(v.end(), p, p + std::strlen(p));
    }
    v.resize(std::min(v.size(), maxSize_));
    return v;
  }

  std::vector<uint8_t> Mutated() {
    if (corpus_.empty()) return RandomBytes(SmallSize());
    std::vector<uint8_t> v = corpus_[Pick(corpus_.size())];
    for (size_t n = 1 + Pick(8); n > 0; --n) {
      switch (Pick(5)) {
      case 0:
        if (!v.empty()) v[Pick(v.size())] ^= static_cast<uint8_t>(1u << Pick(8));
        break;
      case 1:
        if (!v.empty()) v.erase(v.begin() + static_cast<long>(Pick(v.size())));
        break;
      case 2:
        v.insert(v.begin() + static_cast<long>(Pick(v.size() + 1)), 1 + Pick(300), Byte());
        break;
      case 3:
        v.resize(Pick(v.size() + 1));
        break;
      default: {
        const std::vector<uint8_t>& other = corpus_[Pick(corpus_.size())];
        v.insert(v.end(), other.begin(), other.end());
      }
      }
    }
    v.resize(std::min(v.size(), maxSize_));
    return v;
  }

  std::mt19937 rng_;
  size_t maxSize_;
  std::vector<std::vector<uint8_t>> corpus_;
};

} // namespace

int main(int argc, char** argv) {
  long runs = 2000;
  double seconds = 4;
  uint32_t seed = 1991;
  unsigned timeout = 20;
  size_t maxLen = FUZZ_MAX_LEN;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc)
      runs = std::atol(argv[++i]);
    else if (a == "--seconds" && i + 1 < argc)
      seconds = std::atof(argv[++i]);
    else if (a == "--seed" && i + 1 < argc)
      seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 0));
    else if (a == "--timeout" && i + 1 < argc)
      timeout = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (a == "--max-len" && i + 1 < argc)
      maxLen = std::strtoul(argv[++i], nullptr, 0);
    else if (std::filesystem::is_directory(a)) {
      for (const auto& e : std::filesystem::directory_iterator(a))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.emplace_back(a);
    }
  }
  std::sort(files.begin(), files.end());

  std::snprintf(CrashFile, sizeof CrashFile, "crash-%s.bin", FUZZ_TARGET_NAME);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(SaveCurrent);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM})
    ::signal(sig, OnFatalSignal);

  std::vector<std::vector<uint8_t>> corpus;
  for (const auto& f : files) {
    std::fprintf(stderr, "replay %s\n", f.c_str());
    corpus.push_back(ReadFile(f));
    Run(corpus.back(), timeout);
  }

  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  Generator gen(seed, maxLen, corpus);
  long done = 0;
  std::chrono::duration<double> spent{};
  for (; done < runs; ++done) {
    spent = std::chrono::steady_clock::now() - start;
    if (spent.count() > seconds) break;
    Run(gen.Next(), timeout);
  }
  spent = std::chrono::steady_clock::now() - start;
  // On a busy machine the inputs per second of processor time say more.
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  std::fprintf(stderr,
               "%s: %zu files replayed, %ld generated inputs of at most %zu bytes (seed %u) in "
               "%.1f s, %.0f inputs/s (%.0f per processor second), all survived\n",
               FUZZ_TARGET_NAME, files.size(), done, maxLen, seed, spent.count(),
               spent.count() > 0 ? done / spent.count() : 0.0, cpu > 0 ? done / cpu : 0.0);
  return 0;
}
