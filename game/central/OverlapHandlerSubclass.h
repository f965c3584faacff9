#pragma once
// OverlapHandlerSubclass: a pursuer. A player character touching it is pursued (2), attacked
// below NearRange (3: a repeating attack test strikes while it stays near), and given up at
// LoseRange or beyond (4: it heads back to the last marker of its trail); a stagger (5), on
// reaching a waypoint of its route, shakes it for StaggerSeconds, then it pursues again. While
// returning or staggered it drops trail markers (OutsideBaseActorS) every MarkerSpacing. The
// target and the markers are held weakly.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/central/OverlapHandlerActor.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/TimerHandle.h"

class OutsideBaseActorS;

class OverlapHandlerSubclass : public OverlapHandlerActor {
  GW_CLASS(OverlapHandlerSubclass, OverlapHandlerActor)
 public:
  OverlapHandlerSubclass();

  // Ours: the attack test's rate and first delay, the gate constant, the damage of a strike and
  // the stagger's length. The display function is the sine of the time in the state.
  static constexpr float kAttackRate = 0.5f;
  static constexpr float kAttackFirstDelay = 0.25f;
  static constexpr float kGateConstant = 1.0f;
  static constexpr float kAttackDamage = 50.0f;
  static constexpr float kStaggerSeconds = 1.0f;
  static constexpr float kTouchExtent = 100.0f;

  static inline const ScriptEvent<void(float)> DisplayValueShown{"DisplayValueShown", {"Value"}};

  TimerHandle AttackTimer;
  int32_t State = 1;
  float TimeInState = 0.0f;
  float AttackGate = 0.0f;
  float SecondDistance = 200.0f;
  float NearRange = 250.0f;
  float LoseRange = 1000.0f;
  float MarkerSpacing = 200.0f;
  DynamicArray<WeakObjectPtr<OutsideBaseActorS>> Trail;
  WeakObjectPtr<Actor> Target;

  void SetState(int32_t state);
  void OnOverlapBegin(ShapeComponent* overlapped, Actor* other, ShapeComponent* otherComponent) override;
  // The stagger: reaching a waypoint of its route shakes it (5), then the base's arrival runs.
  void OnWaypointReached(WaypointActor* reached) override;
  void AttackTest();
  void Tick(float deltaSeconds) override;
  // The float-driven display (script shows it).
  virtual void ShowDisplayValue(float value) { DisplayValueShown.Raise(this, value); }

 private:
  void StateStep();
  void DropMarker();
};
