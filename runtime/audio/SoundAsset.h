#pragma once
// SoundAsset: a sound's length and how it plays, from data: /Data/sounds/<Name>.<Name> is
// data/sounds/<Name>.json, {"Duration": seconds, "Looping": false, "Volume": 1.0}. Nothing is
// heard; the length decides how long a sound counts as playing.
#include "core/WideText.h"
#include "runtime/object/ObjectBase.h"

#include <string>

class JsonValue;

class SoundAsset : public ObjectBase {
  GW_CLASS(SoundAsset, ObjectBase)

 public:
  // Null (reported once) when the file is missing or holds values it cannot take.
  static SoundAsset* Load(const WideText& path);

  float duration = 0.0f;  // seconds of one play (of one loop for a looping sound)
  bool looping = false;
  float volume = 1.0f;

  bool ReadFromJson(const JsonValue& json, std::string& whyNot);
};

// Seconds a play of the sound lasts at the pitch (pitch 2 plays twice as fast); 0 for null.
float GetSoundDuration(const SoundAsset* sound, float pitch = 1.0f);
