#pragma once
// The PC speaker. Tests read back what was played.
#include <vector>

struct Tone {
  unsigned Hz;    // 0 = silence
  long AtMs;      // MonotonicMs() when it started
};

void Sound(unsigned hz);
void NoSound();
const std::vector<Tone>& SpeakerLog();
void ClearSpeakerLog();
