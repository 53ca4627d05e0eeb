#pragma once
// Keys from the terminal: bytes read, decoded into PC codes and queued.
#include <cstdint>
#include <vector>

#include "platform/KeyDecode.h"

class TerminalInput {
public:
  // Once curses knows the terminal: its own key sequences, and how long Esc
  // waits for what may follow.
  void Start(int escWaitMs);
  // Reads what the terminal has sent and queues the keys; with drop, reads
  // and forgets it. True when keys were queued.
  bool Read(bool drop);
  // Milliseconds until a held Esc counts alone (-1: nothing held).
  int HoldLeftMs() const;
  // Queues a held Esc whose wait has run out; true when it did.
  bool FlushDue();

private:
  bool Queue();

  KeyDecoder decoder_;
  std::vector<uint8_t> codes_;
};
