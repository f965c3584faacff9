/*
 * Keeps sound requests in call order and works out from their times which still sound.
 */
#include "runtime/audio/SoundRecorder.h"

void SoundRecorder::Record(const SoundRequest& request) { requests_.push_back(request); }

int SoundRecorder::CountPlaying(NameValue sound, double worldTime) const {
  int count = 0;
  for (const SoundRequest& r : requests_) {
    const bool fireAndForget = r.kind == SoundRequestKind::Play || r.kind == SoundRequestKind::PlayAtLocation;
    // Start 10 with duration 2 counts from 10 up to, not including, 12; loops never expire.
    if (fireAndForget && r.sound == sound && worldTime >= r.startTime &&
        (r.looping || worldTime < r.startTime + r.duration))
      ++count;
  }
  return count;
}

SoundRecorder& GetSoundRecorder() {
  static SoundRecorder* recorder = new SoundRecorder;
  return *recorder;
}
