#pragma once
// AudioComponent: a sound playing from a place in the world. It plays for the sound's length
// (SoundAsset.h, at its pitch) and then stops by itself, unless the sound loops; a fade moves its
// level over time, and a fade-out stops it when it ends. Time is the world's scaled time (a
// paused world holds its sounds). With autoDestroy the component goes away when it stops; a
// component made by SpawnSound2D takes its actor with it.

#include "core/StdFunction.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/PlacedComponent.h"

class SoundAsset;

class AudioComponent : public PlacedComponent {
  GW_CLASS(AudioComponent, PlacedComponent)

 public:
  AudioComponent();

  void SetSound(SoundAsset* sound);
  SoundAsset* GetSound() const;
  // Starts from startTime seconds into the sound (again from there when it already plays).
  void Play(float startTime = 0.0f);
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Seconds since the start of the sound.
  double GetPlayTime() const { return elapsed_; }

  float GetLevel() const { return level_; }
  void SetLevel(float level) { level_ = level; }
  // Starts playing at level 0 and reaches the level after duration seconds.
  void FadeIn(float duration, float level = 1.0f, float startTime = 0.0f);
  // Moves to the level over duration seconds, then stops (at once for 0 or less).
  void FadeOut(float duration, float level = 0.0f);
  bool IsFading() const { return fadeDuration_ > 0.0f; }

  float volume = 1.0f;
  float pitch = 1.0f;
  bool autoDestroy = false;
  // With autoDestroy: the owning actor goes too (the carrier of a 2-D sound).
  bool destroyOwnerWhenDone = false;
  // Runs when the sound stops (its end, a fade-out's end or Stop).
  std::function<void()> onFinished;

  void TickComponent(float deltaSeconds) override;

 private:
  void Finish();

  WeakObjectRef sound_;
  bool playing_ = false;
  double elapsed_ = 0.0;
  float level_ = 1.0f;
  float fadeFrom_ = 0.0f;
  float fadeTo_ = 0.0f;
  float fadeDuration_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  bool stopAfterFade_ = false;
};
