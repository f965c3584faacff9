#pragma once
// The sound calls of the game: each records its request (SoundRecorder.h) and answers what the
// caller can see. The context is any object of a world (null, or one outside a world, records at
// time 0 and spawns nothing).
#include "core/WideText.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"

class AudioComponent;
class ObjectBase;
class PlacedComponent;
class SoundAsset;

// Fire and forget; a null sound does nothing.
void PlaySound(const ObjectBase* context, SoundAsset* sound, float volume = 1.0f, float pitch = 1.0f);
void PlaySoundAtLocation(const ObjectBase* context, SoundAsset* sound, const Vector3& location, float volume = 1.0f,
                         float pitch = 1.0f);
// A sound without a place, on its own actor in the context's world; null without a world or sound.
AudioComponent* SpawnSound2D(const ObjectBase* context, SoundAsset* sound, float volume = 1.0f, float pitch = 1.0f,
                             float startTime = 0.0f, bool autoDestroy = true);
// A new audio component of the parent's actor, attached to the parent (at the socket), playing.
AudioComponent* SpawnSoundAttached(SoundAsset* sound, PlacedComponent* parent, NameValue socket = NameValue(),
                                   float volume = 1.0f, float pitch = 1.0f, bool autoDestroy = true);
// Recorded only.
void PlayKeyedAsset(const ObjectBase* context, const ObjectBase* asset, bool flag, const WideText& key);
void RecordCueCall(NameValue cue, const ObjectBase* target);
