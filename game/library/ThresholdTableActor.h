#pragma once
// ThresholdTableActor: the flying effect of the chain hop. A spawn (SpawnNamedEffectAt) gives it a
// path and launches it; each frame it flies toward the path's first point, wobbling sideways and
// up, and drops a point once it is near; with its path done it hops from its Source actor to that
// actor's Next while hops are left, then flies on toward its last target for LifeTime seconds
// and destroys itself. Inert until launched.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/TimerHandle.h"

class ObjectBase;
class PlacedComponent;
class RoundVolume;
class TimedPartActor;

class ThresholdTableActor : public Actor {
  GW_CLASS(ThresholdTableActor, Actor)

 public:
  static inline const ScriptEvent<void()> OnEffectLaunched{"OnEffectLaunched"};
  static inline const ScriptEvent<void()> OnEffectExpired{"OnEffectExpired"};
  // Our choices: a path point counts as reached within 20 units; the wobble's periodic function
  // is the sine; the period timers' rate and the period blend's time.
  static constexpr float kReachSquared = 20.0f * 20.0f;
  static constexpr float kTurnRate = 3.0f;
  static constexpr float kPeriodTimerRate = 0.5f;
  static constexpr float kPeriodBlendTime = 0.5f;

  ThresholdTableActor();

  float HopSpeed = 50.0f;  // units per second
  int32_t HopsLeft = -1;
  float PeriodYRange[2] = {100.0f, 250.0f};  // lower, upper
  float PeriodZRange[2] = {100.0f, 250.0f};
  float PeriodYChance = 0.6f;
  float PeriodZChance = 0.1f;
  float WobbleZ = 20.0f;
  float WobbleY = 20.0f;
  float LifeTime = 10.0f;  // seconds left once the path and the hops are done
  WeakObjectPtr<TimedPartActor> Source;  // where the next hop starts
  DynamicArray<Vector3> HopPath;         // first = next
  uint8_t Launched = 0;
  float PhaseY = 0.0f;
  float PhaseZ = 0.0f;
  TimerHandle PeriodZTimer;
  TimerHandle PeriodYTimer;
  Vector3 HopTarget;  // the current path's last point
  float PeriodZ = 150.0f;
  float PeriodY = 150.0f;

  RoundVolume* Body = nullptr;  // owned sub-object, the root
  // The visual part (owned sub-object), placed at the wobbling offset by each move step.
  PlacedComponent* Marker = nullptr;

  // The body's two sizes: the height becomes b, the radius grows to a but never shrinks.
  void SetSizePair(float a, float b);

  void Tick(float deltaSeconds) override;
  // One step toward the point at HopSpeed, turning toward it when asked, with the wobble.
  void MoveToward(float deltaSeconds, const Vector3& point, bool turn);
  // The period timers' callbacks: perhaps a new period within its range, blended in.
  void PickPeriodZ();
  void PickPeriodY();

 private:
  void PickPeriod(float& period, const float (&range)[2], float chance);
};

// The chain hop's spawn (also the script library's SpawnNamedEffectAt): the effect made at the
// local player's character, flying the path with one point put first (just ahead of the
// character's view). Its Source is the context when that is a
// TimedPartActor; hops replace a HopsLeft below 1. Null for an empty path, without a local
// player character, or when the effect class makes no ThresholdTableActor.
ThresholdTableActor* SpawnNamedEffectAt(ObjectBase* context, const DynamicArray<Vector3>& path, int32_t hops);
