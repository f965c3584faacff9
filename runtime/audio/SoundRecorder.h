#pragma once
// The recorder of sound requests: there is no audio device, so every request (fire-and-forget
// sounds, sounds at a place, 2-D sounds, audio components starting and stopping, keyed assets,
// cue calls) is written down in order with the world time and how long it lasts. Tests and
// tools read it; the game only sees the answers (is a sound still playing).
#include <string>
#include <vector>

#include "core/WideText.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectRef.h"

enum class SoundRequestKind : uint8_t { Play, PlayAtLocation, Play2D, ComponentPlay, ComponentStop, ComponentFadeOut,
                                        KeyedAsset, Cue };

struct SoundRequest {
  SoundRequestKind kind = SoundRequestKind::Play;
  NameValue sound;         // the sound's (or asset's, or cue's) name; none for a null sound
  WeakObjectRef context;   // the caller's context object, the component, or the cue's target
  float volume = 1.0f;
  float pitch = 1.0f;
  Vector3 location;
  double startTime = 0.0;  // world time of the request
  float duration = 0.0f;   // seconds it plays (0 for requests that do not play)
  bool looping = false;
  WideText key;            // keyed assets: the key
};

class SoundRecorder {
 public:
  void Record(const SoundRequest& request);
  const std::vector<SoundRequest>& Requests() const { return requests_; }
  void Clear() { requests_.clear(); }
  // Fire-and-forget plays of the sound still sounding at the world time.
  int CountPlaying(NameValue sound, double worldTime) const;

 private:
  std::vector<SoundRequest> requests_;
};

SoundRecorder& GetSoundRecorder();
