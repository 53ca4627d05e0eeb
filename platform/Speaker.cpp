/*
 * Sound and NoSound both go through Play, which records the frequency, logs a timestamped tone and
 * tells the front-end.
 */
#include "platform/Speaker.h"

#include "platform/Clock.h"
#include "platform/Frontend.h"

namespace {
// A long session beeps thousands of times; the log keeps the recent tones.
constexpr size_t MaxLog = 65536;

struct SpeakerState {
  unsigned Hz = 0;
  std::vector<Tone> Log;
};
SpeakerState TheSpeaker;

void Play(unsigned hz) {
  TheSpeaker.Hz = hz;
  auto& log = TheSpeaker.Log;
  // At MaxLog tones the oldest half, 32768, is erased at once, so trimming happens once per 32768
  // calls.
  if (log.size() >= MaxLog) log.erase(log.begin(), log.begin() + MaxLog / 2);
  TheSpeaker.Log.push_back(Tone{hz, static_cast<long>(MonotonicMs())});
  CurrentFrontend().SpeakerChanged(hz);
}
} // namespace

void Sound(unsigned hz) {
  Play(hz);
}
void NoSound() {
  Play(0);
}
const std::vector<Tone>& SpeakerLog() {
  return TheSpeaker.Log;
}
void ClearSpeakerLog() {
  TheSpeaker.Log.clear();
}
unsigned SpeakerHz() {
  return TheSpeaker.Hz;
}
void ResetSpeaker() {
  TheSpeaker = SpeakerState{};
}
