/*
 * Turns the game's sound calls into entries in the sound recorder and, for the spawning calls,
 * into live audio components. The fire-and-forget, keyed and cue calls build a request with
 * MakeRequest, add what is special to them and record it. The spawning calls set up a component
 * fully before Play and hand it back, so the caller can stop or fade it.
 */
#include "runtime/audio/SoundCalls.h"

#include "runtime/audio/AudioComponent.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/audio/SoundRecorder.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Actor.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The actor that carries a 2-D sound.
class SoundActor : public Actor {
  GW_CLASS(SoundActor, Actor)

 public:
  SoundActor() {
    audio = CreateDefaultSubobject<AudioComponent>(NameValue("Audio"));
    AssignRootComponent(audio);
  }
  AudioComponent* audio = nullptr;
};

// Fills the fields the calls share. A 3 second sound at pitch 2 gets a duration of 1.5. With a
// null sound the name, duration and looping keep their defaults, which the keyed and cue calls
// rely on before setting the name themselves.
SoundRequest MakeRequest(SoundRequestKind kind, const ObjectBase* context, const SoundAsset* sound, float volume,
                         float pitch) {
  SoundRequest request;
  request.kind = kind;
  request.context.Set(context);
  request.volume = volume;
  request.pitch = pitch;
  if (sound) {
    request.sound = sound->GetName();
    request.duration = GetSoundDuration(sound, pitch);
    request.looping = sound->looping;
  }
  if (const World* world = FindWorldOfContext(context)) request.startTime = world->GetTimeSeconds();
  return request;
}

}  // namespace

void PlaySound(const ObjectBase* context, SoundAsset* sound, float volume, float pitch) {
  if (sound) GetSoundRecorder().Record(MakeRequest(SoundRequestKind::Play, context, sound, volume, pitch));
}

void PlaySoundAtLocation(const ObjectBase* context, SoundAsset* sound, const Vector3& location, float volume,
                         float pitch) {
  if (!sound) return;
  SoundRequest request = MakeRequest(SoundRequestKind::PlayAtLocation, context, sound, volume, pitch);
  request.location = location;
  GetSoundRecorder().Record(request);
}

AudioComponent* SpawnSound2D(const ObjectBase* context, SoundAsset* sound, float volume, float pitch, float startTime,
                             bool autoDestroy) {
  World* world = FindWorldOfContext(context);
  if (!world || !sound) return nullptr;
  auto* actor = world->CreateActor<SoundActor>();
  if (!actor) return nullptr;
  // Recorded only once the actor exists, so a failed spawn leaves no entry. The request holds the
  // sound's full length, whatever startTime is.
  GetSoundRecorder().Record(MakeRequest(SoundRequestKind::Play2D, context, sound, volume, pitch));
  AudioComponent* audio = actor->audio;
  audio->volume = volume;
  audio->pitch = pitch;
  audio->autoDestroy = autoDestroy;
  // The actor exists only to carry this sound; this flag takes effect together with autoDestroy.
  audio->destroyOwnerWhenDone = true;
  audio->SetSound(sound);
  audio->Play(startTime);
  return audio;
}

// Records no request itself, unlike SpawnSound2D. destroyOwnerWhenDone stays false because the
// actor belongs to the caller's world and must outlive the sound.
AudioComponent* SpawnSoundAttached(SoundAsset* sound, PlacedComponent* parent, NameValue socket, float volume,
                                   float pitch, bool autoDestroy) {
  Actor* actor = parent ? parent->GetOwnerActor() : nullptr;
  if (!actor || !sound || actor->IsPendingKill()) return nullptr;
  auto* audio = actor->CreateComponent<AudioComponent>();
  audio->AttachTo(parent, AttachmentRules::SnapToTarget(), socket);
  audio->RegisterComponent();
  audio->volume = volume;
  audio->pitch = pitch;
  audio->autoDestroy = autoDestroy;
  audio->SetSound(sound);
  audio->Play();
  return audio;
}

void PlayKeyedAsset(const ObjectBase* context, const ObjectBase* asset, bool flag, const WideText& key) {
  (void)flag;
  SoundRequest request = MakeRequest(SoundRequestKind::KeyedAsset, context, nullptr, 1.0f, 1.0f);
  // A null asset is still recorded, with no name.
  if (asset) request.sound = asset->GetName();
  request.key = key;
  GetSoundRecorder().Record(request);
}

// The target serves as the context, so its world gives the request its time.
void RecordCueCall(NameValue cue, const ObjectBase* target) {
  SoundRequest request = MakeRequest(SoundRequestKind::Cue, target, nullptr, 1.0f, 1.0f);
  request.sound = cue;
  GetSoundRecorder().Record(request);
}
