#pragma once
// The PC speaker. Tests read back what was played.
#include <vector>

struct Tone {
  unsigned Hz; // 0 = silence
  long AtMs;   // MonotonicMs() when it started
};

void Sound(unsigned hz);
void NoSound();
// The tones played, oldest first (the most recent tens of thousands).
const std::vector<Tone>& SpeakerLog();
void ClearSpeakerLog();
// Frequency now playing, 0 when silent.
unsigned SpeakerHz();
// Silent speaker and empty log, without telling the front-end (tests).
void ResetSpeaker();
