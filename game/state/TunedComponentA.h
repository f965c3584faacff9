#pragma once
// TunedComponentA: damage over time on a character. It joins its owner character's attached
// objects and starts the character's overlay effect for OverlayTime seconds (none at 0), then
// deals Damage in equal steps spread over its duration (the curve's end time, or Remaining), and
// destroys itself when the time has run out. With Damage 0 it only counts down. On any other
// owner it only counts down as well.
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"
#include "runtime/world/ActorComponent.h"
#include "runtime/world/FloatCurve.h"

class TunedComponentA : public ActorComponent {
  GW_CLASS(TunedComponentA, ActorComponent)

 public:
  // Each step deals this fraction of Damage, one step every Interval x kStepFraction seconds
  // (ten equal steps); a step is dated kStepTimeOffset early so that a frame landing exactly on
  // the next step's time still takes it (both ours).
  static constexpr float kStepFraction = 0.1f;
  static constexpr float kStepTimeOffset = 0.001f;
  // The value the owner's overlay effect is started with (ours).
  static constexpr float kOverlayValue = 1.0f;

  TunedComponentA();

  WeakObjectPtr<FloatCurve> Curve;
  float Remaining = 5.0f;
  float Damage = 0.0f;
  WeakObjectPtr<Actor> Causer;
  float OverlayTime = 1.5f;
  float Interval = 5.0f;
  float LastDamageTime = 0.0f;

  // The curve's end time when a curve is set, else the component's remaining time; 0 for null.
  static float GetDuration(TunedComponentA* component);

  void OnStartPlay() override;
  void TickComponent(float deltaSeconds) override;
  void OnEndPlay(EndPlayReason reason) override;

 private:
  float WorldTime() const;
};
