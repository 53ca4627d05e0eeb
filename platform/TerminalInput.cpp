/*
 * Reads raw terminal bytes, feeds them with a timestamp to a KeyDecoder, and turns the decoded
 * codes into queued PC keys. Start must run once curses knows the terminal, because it looks up
 * each key capability with tigetstr. Read takes in everything waiting before it queues anything.
 * HoldLeftMs and FlushDue let the idle loop release a lone Esc once its wait has run out. codes_
 * is scratch space that Read, FlushDue and Queue each clear and refill.
 */
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include "platform/TerminalInput.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <string_view>
#include <unistd.h>

#include "platform/Frontend.h"
#include "platform/Keyboard.h"

namespace {

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The terminal hung up: nothing can be shown or typed any more.
[[noreturn]] void TerminalLost() {
  RestoreTerminal();
  std::exit(128 + SIGHUP);
}

} // namespace

void TerminalInput::Start(int escWaitMs) {
  decoder_.SetHoldMs(escWaitMs);
  for (const auto& cap : TermKeyCaps()) {
    const char* seq = tigetstr(cap.Name);
    // tigetstr gives null for an absent capability and (char*)-1 for one that is not a string;
    // both are skipped.
    if (seq != nullptr && seq != reinterpret_cast<char*>(-1))
      decoder_.AddSequence(seq, cap.Key, cap.Mods);
  }
}

bool TerminalInput::Read(bool drop) {
  codes_.clear();
  char buf[4096];
  for (;;) {
    const ssize_t r = read(STDIN_FILENO, buf, sizeof buf);
    if (r > 0) {
      decoder_.FeedAt(std::string_view(buf, static_cast<size_t>(r)), SteadyMs(), codes_);
    } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
      TerminalLost();
    }
    // A zero-timeout poll after each read keeps reading while bytes remain, so a burst bigger than
    // buf is decoded in full before keys are queued.
    pollfd more{STDIN_FILENO, POLLIN, 0};
    int n;
    do
      n = poll(&more, 1, 0);
    while (n < 0 && errno == EINTR);
    if (n <= 0) break;
  }
  if (drop) {
    codes_.clear();
    // Held bytes of a half sequence are flushed and then thrown away too, so they cannot join the
    // next read's keys.
    if (decoder_.Pending()) decoder_.Flush(codes_);
    codes_.clear();
    return false;
  }
  return Queue();
}

int TerminalInput::HoldLeftMs() const {
  return decoder_.HoldLeftMs(SteadyMs());
}

bool TerminalInput::FlushDue() {
  codes_.clear();
  if (!decoder_.FlushIfDue(SteadyMs(), codes_)) return false;
  return Queue();
}

bool TerminalInput::Queue() {
  for (size_t i = 0; i < codes_.size(); ++i) {
    // A zero followed by another code marks an extended key: {0, 0x48} becomes
    // PushExtendedKey(0x48). A trailing lone 0 is queued as a plain key.
    if (codes_[i] == 0 && i + 1 < codes_.size())
      PushExtendedKey(codes_[++i]);
    else
      PushKey(codes_[i]);
  }
  return !codes_.empty();
}
