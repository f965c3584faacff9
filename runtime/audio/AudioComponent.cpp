/*
 * Tracks the playback of one sound by time. Play starts it, TickComponent advances the elapsed
 * time and a running fade, and playback ends in Finish, which calls onFinished and may then
 * destroy the component or its actor. Starts, stops and fade-outs also go to the sound recorder as
 * requests.
 */
#include "runtime/audio/AudioComponent.h"

#include <algorithm>

#include "runtime/audio/SoundAsset.h"
#include "runtime/audio/SoundRecorder.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(AudioComponent, d) {
  d.Member("Volume", &AudioComponent::volume).Member("Pitch", &AudioComponent::pitch).Member("AutoDestroy", &AudioComponent::autoDestroy);
}

namespace {

void RecordComponent(const AudioComponent& component, SoundRequestKind kind, float duration) {
  SoundRequest request;
  request.kind = kind;
  if (const SoundAsset* sound = component.GetSound()) {
    request.sound = sound->GetName();
    request.looping = sound->looping;
  }
  request.context.Set(&component);
  request.volume = component.volume;
  request.pitch = component.pitch;
  request.location = component.GetWorldLocation();
  // The world's clock at the moment of the request, not the offset given to Play.
  if (const World* world = component.GetWorld()) request.startTime = world->GetTimeSeconds();
  request.duration = duration;
  GetSoundRecorder().Record(request);
}

}  // namespace

// Playback and fades advance in TickComponent, so the component has to be able to tick.
AudioComponent::AudioComponent() { componentTick.canEverTick = true; }

void AudioComponent::SetSound(SoundAsset* sound) { sound_.Set(sound); }
SoundAsset* AudioComponent::GetSound() const { return sound_.GetAs<SoundAsset>(); }

void AudioComponent::Play(float startTime) {
  SoundAsset* sound = GetSound();
  if (!sound) return;
  playing_ = true;
  // Counts seconds of playback, not of the sound: starting at 3 with pitch 1.5 gives 2. The floor
  // of 0.01 prevents a division by zero.
  elapsed_ = std::max(startTime, 0.0f) / std::max(pitch, 0.01f);
  fadeDuration_ = 0.0f;
  stopAfterFade_ = false;
  level_ = 1.0f;
  RecordComponent(*this, SoundRequestKind::ComponentPlay, GetSoundDuration(sound, pitch));
  // A start past the end of a one-shot ends it at once.
  if (!sound->looping && elapsed_ >= GetSoundDuration(sound, pitch)) Finish();
}

void AudioComponent::Stop() {
  if (!playing_) return;
  // Recorded before Finish, which may destroy the component.
  RecordComponent(*this, SoundRequestKind::ComponentStop, 0.0f);
  Finish();
}

void AudioComponent::FadeIn(float duration, float level, float startTime) {
  Play(startTime);
  // Play may have ended a one-shot at once.
  if (!playing_) return;
  if (duration <= 0.0f) {
    level_ = level;
    return;
  }
  level_ = 0.0f;
  fadeFrom_ = 0.0f;
  fadeTo_ = level;
  fadeDuration_ = duration;
  fadeElapsed_ = 0.0f;
  stopAfterFade_ = false;
}

void AudioComponent::FadeOut(float duration, float level) {
  if (!playing_) return;
  RecordComponent(*this, SoundRequestKind::ComponentFadeOut, std::max(duration, 0.0f));
  if (duration <= 0.0f) {
    level_ = level;
    Finish();
    return;
  }
  // Starts from the present level, so fading out halfway through a fade-in makes no jump.
  fadeFrom_ = level_;
  fadeTo_ = level;
  fadeDuration_ = duration;
  fadeElapsed_ = 0.0f;
  stopAfterFade_ = true;
}

void AudioComponent::TickComponent(float deltaSeconds) {
  PlacedComponent::TickComponent(deltaSeconds);
  if (!playing_) return;
  elapsed_ += deltaSeconds;
  if (fadeDuration_ > 0.0f) {
    fadeElapsed_ += deltaSeconds;
    // Half a second into a two-second fade from 1 to 0, t is 0.25 and the level 0.75.
    const float t = std::min(fadeElapsed_ / fadeDuration_, 1.0f);
    level_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
    if (t >= 1.0f) {
      // Zero means no fade is running.
      fadeDuration_ = 0.0f;
      if (stopAfterFade_) {
        Finish();
        return;
      }
    }
  }
  const SoundAsset* sound = GetSound();
  if (!sound) {
    Finish();  // the sound went away: nothing left to play
  } else if (!sound->looping && elapsed_ >= GetSoundDuration(sound, pitch)) {
    Finish();
  }
}

void AudioComponent::Finish() {
  // Cleared before the callback, which thus sees a stopped component.
  playing_ = false;
  fadeDuration_ = 0.0f;
  stopAfterFade_ = false;
  if (onFinished) {
    // A copy, so the callback may replace onFinished while it runs.
    const std::function<void()> callback = onFinished;
    callback();
  }
  if (!autoDestroy) return;
  if (Actor* actor = GetOwnerActor(); actor && destroyOwnerWhenDone) actor->Destroy();
  else DestroyComponent();
}
