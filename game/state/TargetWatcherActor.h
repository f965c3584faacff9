#pragma once
// TargetWatcherActor: leads a ring of helpers (wandering actors made as its child actors). The
// player-controlled character that enters its box area becomes the target; the watcher sends
// the helpers their named states, measures distances and sight to the target, deals their hits
// and, once the target has died of them, hands the body to the world's fallen-body keeper and
// gives out a few named slots around it. Every actor it keeps is held weakly.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class ChildActorComponent;
class ShapeComponent;
class WatchedHelper;

class TargetWatcherActor : public Actor {
  GW_CLASS(TargetWatcherActor, Actor)

 public:
  TargetWatcherActor();

  // Ours: the helper states the watcher sends (A to E), the slot names and the class path of
  // the ring's helpers.
  static NameValue StateA();  // "Follow": go after the target
  static NameValue StateB();  // "Return": come back to the watcher
  static NameValue StateC();  // "Attack": strike the target
  static NameValue StateD();  // "Flock": circle about the target
  static NameValue StateE();  // "Perch": land somewhere near
  static constexpr char16_t kHelperClassPath[] = u"/Data/library/RingWanderer.RingWanderer";
  // Ours: the distance beyond which the ring is hidden, the ring's offset and trace length, and
  // the navigation tolerance.
  static constexpr float kHideDistance = 6000.0f;
  static constexpr float kRingOffset = 150.0f;
  static constexpr float kRingTraceLength = 200.0f;
  static constexpr float kVisibilityInterval = 5.0f;

  BoxVolume* Area = nullptr;  // owned sub-object
  int32_t RingSize = 5;
  float AttackRange = 500.0f;
  float WatchRange = 800.0f;
  int32_t RequiredCount = 3;
  int32_t RingValue = 0;
  Vector3 AreaExtent{1000.0f, 1000.0f, 500.0f};
  float RingRadius = 0.0f;
  DynamicArray<WeakObjectPtr<Actor>> Watched;
  DynamicArray<WeakObjectPtr<ChildActorComponent>> RingParts;
  WeakObjectPtr<Actor> Target;
  WeakObjectPtr<Actor> Victim;
  uint8_t Blocked = 1;
  float VisibilityCountdown = kVisibilityInterval;

  bool HasUsableTarget() const;
  float MeasureToTarget(const Actor* w) const;
  bool IsWithinAttackRange(const Actor* w) const;
  int32_t CountNearTarget() const;
  bool HasEnoughWatched() const;
  bool AnyWatchedPasses() const;
  // The victim's after-death checks: the rest check while its mesh simulates physics, the switch
  // to simulated physics while it does not.
  void CheckVictimAtRest();
  void StartVictimPhysics();
  bool HasLineOfSight(const Actor* w) const;
  Vector3 GetTargetLocation() const;
  Vector3 DirectionToTarget(const Actor* w) const;
  bool FindPathToTarget(const Actor* w, DynamicArray<Vector3>& out) const;
  Vector3 PickRandomReachablePoint() const;
  void HitTarget(Actor* w);
  void SendToStateA(Actor* w);
  void SendToStateB(Actor* w);
  void ChooseAttackState(Actor* w);
  void EnsureStateE(Actor* w);
  DynamicArray<Actor*> GetWatched() const;
  void ReleaseSlot(const Actor* w);
  NameValue ClaimSlot(Actor* w);
  int32_t CountTakenSlots() const;
  void CheckWatchedDistances();
  void BuildRing();

  // The slot names, in the order they were added.
  static constexpr int32_t kSlotCount = 6;
  NameValue SlotNames[kSlotCount];
  WeakObjectPtr<Actor> SlotHolders[kSlotCount];

  void Tick(float deltaSeconds) override;

 protected:
  void OnConstruction(const Transform& transform) override;
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;

 private:
  void OnAreaEnter(ShapeComponent* own, Actor* other, ShapeComponent* otherShape);
  void OnAreaLeave(ShapeComponent* own, Actor* other, ShapeComponent* otherShape);
  static WatchedHelper* Helper(const Actor* actor);
  bool InPlay(const Actor* w) const;
  void SendAll(NameValue state);
};
