#pragma once
// WanderingActor: a small floating helper in the ring of a TargetWatcherActor (its owner). Its
// behaviour is a set of named states kept by its NamedStateMachine: it roams in a random walk,
// follows the owner's target, strikes it, circles about it, perches and returns home. Each state
// has three of its operations (enter, per-frame, exit). The per-frame motion blends the steps'
// wishes (PendingMove) into MoveDirection at WanderSpeed and turns the actor along it.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/state/WatchedHelper.h"
#include "runtime/math/Quaternion.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class EffectComponent;
class NamedStateMachine;
class RoundVolume;
class ShapeComponent;
class SphereComponent;
class TargetWatcherActor;

// v less its part along the unit normal n.
Vector3 ProjectOntoPlane(const Vector3& v, const Vector3& n);

class WanderingActor : public Actor, public WatchedHelper {
  GW_CLASS(WanderingActor, Actor)

 public:
  WanderingActor();

  // Ours: the state names. The seven registered states, in registration order; "Idle" is
  // stored and entered as "Wander".
  static NameValue WanderState();   // roam in a random walk (the idle state)
  static NameValue FollowState();   // follow the owner's target (the watcher's state A)
  static NameValue ReturnState();   // fly home to the owner (B)
  static NameValue AttackState();   // strike the target (C)
  static NameValue FlockState();    // circle about the target (D)
  static NameValue PerchState();    // hop to a landing spot (E)
  static NameValue CaughtState();   // held still
  static NameValue ReplacedState();  // "Idle"

  // Ours: the constants the steps leave open.
  static constexpr float kTurn = 20.0f;       // random turn range of the walk, degrees
  static constexpr float kTurnOffset = 10.0f;
  static constexpr float kReach = 200.0f;     // the walk target's distance
  static constexpr float kMinSquared = 100.0f;
  static constexpr float kWait = 4.0f;        // interest timer: random x kWait + kWait0
  static constexpr float kWait0 = 2.0f;
  static constexpr float kRoam = 0.8f;        // above this random fraction a roam ends in a perch
  static constexpr float kArrivedWithTarget = 6400.0f;
  static constexpr float kArrivedWithout = 5000.0f;
  // Ours: a strike lands within the neighbour sphere's reach of the target: the ring's
  // separation keeps the wanderers about that far apart, so not all can close in on one point.
  static constexpr float kStrikeReach = 250.0f;
  static constexpr float kFollowSpeed = 450.0f;
  static constexpr float kAttackSpeed = 700.0f;
  static constexpr float kReturnSpeed = 350.0f;
  static constexpr float kHomeReached = 150.0f;
  static constexpr float kFlockSeconds = 2.0f;  // after this time flocking, follow again
  // Ours: after this time flocking the wanderer alerts, once, the neighbours within kAlertRange.
  static constexpr float kAlertSeconds = 1.0f;
  static constexpr float kAlertRange = 200.0f;
  static constexpr float kHeldItemLoudness = 1.0f;  // ours: a plain call
  static constexpr float kBlendRate = 4.0f;     // MoveDirection's approach per second
  static constexpr int32_t kPerchTries = 20;
  static constexpr float kPerchAhead = 50.0f;
  static constexpr float kPerchTraceLength = 1200.0f;
  static constexpr float kPerchOffset = 40.0f;
  static constexpr float kPerchMinDistance = 100.0f;
  // Ours: the motion update's constants (see UpdateMotion): the probe ahead's radius factor, the
  // tilt limits, the fall's floor and limit, the flee distance, the climb and drop heights, the
  // least squared distance worth seeking, the separation power and the avoidance reach.
  static constexpr double kProbeRadius = 0.75;
  static constexpr double kUp1 = 0.6;
  static constexpr double kDescend = 0.8;
  static constexpr float kFallFloor = 50.0f;
  static constexpr float kFallMax = 600.0f;
  static constexpr float kAway = 250.0f;
  static constexpr float kClimb = 300.0f;
  static constexpr float kSeekSquared = 400.0f;
  static constexpr float kClimbSteep = 300.0f;
  static constexpr float kDropSteep = 150.0f;
  static constexpr float kPower = 8.0f;
  static constexpr float kFar = 250.0f;
  static constexpr float kInverse = 1.0f / 250.0f;
  // Ours: the four tags: A and B keep a surface out of the probes, C makes a neighbour, D an
  // obstacle.
  static NameValue ProbeIgnoreTagA();
  static NameValue ProbeIgnoreTagB();
  static NameValue NeighbourTag();
  static NameValue ObstacleTag();

  RoundVolume* RootCapsule = nullptr;  // owned sub-object
  SphereComponent* NeighbourSphere = nullptr;  // owned sub-object
  uint8_t FlockAlerted = 0;  // this flock's alert has gone out
  EffectComponent* Effect = nullptr;  // owned sub-object
  NamedStateMachine* StateMachine = nullptr;  // owned sub-object

  uint8_t Moving = 1;
  uint8_t HasTarget = 0;
  uint8_t FlockFlag = 0;
  uint8_t StartFlag = 0;
  float WanderSpeed = 0.0f;
  float TurnPause = 10.0f;
  float HopSpeed = 600.0f;
  float ReactDistance = 100.0f;
  float AvoidStrength = 200.0f;
  int32_t AvoidInterval = 25;
  Vector3 GoalPoint;
  Vector3 AvoidDirection{0.0f, 0.0f, -1.0f};
  NameValue CurrentStateName;
  WeakObjectPtr<Actor> Target;
  float SavedSpeed = 0.0f;
  int32_t PathTick = 0;
  Vector3 MoveDirection;
  Quaternion FacingRotation;
  Vector3 PendingMove;
  Rotation WanderRotation;
  Vector3 HopStart, HopEnd;
  float HopDistance = 0.0f, HopDuration = 0.0f, HopProgress = 0.0f;
  Quaternion HopStartRotation, HopEndRotation;
  uint8_t HopPhase = 0;  // 0 turning, 1 flying
  Transform PerchSpot;
  DynamicArray<Vector3> PathPoints;
  int32_t PerchMode = 0;
  uint8_t StatesReady = 0;
  float ChangeDelay = 0.0f;
  float InterestTimer = 0.0f;
  uint8_t Disabled = 0;
  uint8_t OutOfPlay = 0;
  uint8_t LeftArea = 0;
  int32_t RingValue = 0;
  float DamageKind = 0.0f;
  WeakObjectPtr<TargetWatcherActor> CachedOwner;
  // The motion update's own members.
  uint8_t StayInPlace = 0;   // the movement input points along the capsule's forward axis
  int32_t FrameCounter = 0;  // updates that passed the first gate
  float FallSpeed = 0.0f;    // set to kFallFloor at construction
  uint8_t Airborne = 0;      // the last ground sweep found nothing

  static inline const ScriptEvent<void(Actor*)> OnStruck{"OnStruck", {"Target"}};
  static inline const ScriptEvent<void(Actor*)> OnCaught{"OnCaught", {"Actor"}};
  static inline const ScriptEvent<void(int32_t)> OnMood{"OnMood", {"Mood"}};
  // Raised each frame of the first kSeekSeconds of the caught state with (the owner's tracked
  // actor, Target); either may be null.
  static inline const ScriptEvent<void(Actor*, Actor*)> OnTargetSeen{"OnTargetSeen", {"Tracked", "Target"}};
  static constexpr float kSeekSeconds = 3.0f;  // ours
  int32_t Mood = 0;

  // Ours: the flee that Scare starts: the push along FleeDirection eases from kFleeSpeed to 0
  // over kFleeSeconds (the entry's curve kind 2), under the entry name FleeEntryName().
  static constexpr float kFleeSpeed = 600.0f;
  static constexpr float kFleeEnd = 0.0f;
  static constexpr float kFleeSeconds = 1.0f;
  static NameValue FleeEntryName();
  Vector3 FleeDirection;

  TargetWatcherActor* GetWatcherOwner();
  void StartWandering();
  void StopWandering();
  float GetTurnPause() const { return TurnPause; }
  // A wanderer that has stopped gives its slot back to the owner.
  void ReleaseIfIdle();
  void SetPerchMode(int32_t value) { PerchMode = value; }
  void SetMood(int32_t value);
  // Near the owner's target (nearer than ReactDistance) and facing it (dot above kFace), the
  // wanderer strikes it carrying value as its hit's damage kind (ours: the owner's reaction to a
  // wanderer facing its target up close is that wanderer's strike).
  static constexpr float kFace = 0.7f;
  void ReactIfFacing(float value);
  void WanderStep(float dt);
  // Flee from the source (not from another wanderer) and switch the effect: on, while it is off,
  // sends the wanderer home through the owner and starts the effect; off stops a running effect.
  // Nothing while Disabled.
  void Scare(bool on, Actor* source);
  // A player's touch catches the wanderer once (see the class's counts in the .cpp).
  void OnTouched(Actor* other);
  // The flee entry's value: a push along FleeDirection.
  void ApplyFlee(float speed);
  // At most kPerchTries traces inside the cone about direction; false when none lands.
  bool FindPerchSpot(Transform& out, const Vector3& direction, float coneDegrees);
  float GetTimeInState() const;
  // The shared steps of the updates: the random walk, and keeping clear of the neighbours (both
  // add to PendingMove).
  void DriftStep();
  void AvoidStep();

  // --- WatchedHelper
  int32_t SetHelperStateName(NameValue name) override;
  bool IsHelperStateName(NameValue name) const override;
  bool IsOutOfPlay() const override { return OutOfPlay != 0; }
  void SetLeftArea(bool left) override { LeftArea = left ? 1 : 0; }
  void ApplyRingValue(int32_t value) override { RingValue = value; }
  float GetDamageKindValue() const override { return DamageKind; }

  // The per-frame motion: clinging to the sensed surfaces, falling while airborne, seeking the
  // goal, keeping apart from neighbours and around obstacles, then turning. See the .cpp.
  void UpdateMotion(float dt);
  // A multi-hit sphere sweep along direction (B x factor) from the capsule's centre: the negated
  // unit mean of seed and the counted surfaces' normals (the seed is summed, not counted).
  Vector3 ProbeSurfaces(const Vector3& direction, float factor, const Vector3& seed, float radius);
  // Turns the forward axis toward the direction about the current up axis by amount x TurnPause.
  void TurnToward(const Vector3& direction, float amount);

  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  void OnRootOverlap(ShapeComponent* own, Actor* other, ShapeComponent* otherShape);
  // Moves the capsule by delta, stopping at the first blocking hit on the probe channel.
  void MoveSwept(const Vector3& delta);
  Vector3 OwnerTargetLocation();
  bool OwnerHasTarget();

  // The states' operations: enter, per-frame, exit.
  void WanderEnter(NameValue from);
  void WanderUpdate(float dt);
  void WanderExit(NameValue to);
  void FollowEnter(NameValue from);
  void FollowUpdate(float dt);
  void FollowExit(NameValue to);
  void ReturnEnter(NameValue from);
  void ReturnUpdate(float dt);
  void ReturnExit(NameValue to);
  void AttackEnter(NameValue from);
  void AttackUpdate(float dt);
  void AttackExit(NameValue to);
  void FlockEnter(NameValue from);
  void FlockUpdate(float dt);
  void FlockExit(NameValue to);
  void AlertNeighbours(TargetWatcherActor* owner);
  // The main player character holding the source as its held item while save flag 8 is set.
  Actor* MainPlayerHoldingItem(Actor* source) const;
  void PerchEnter(NameValue from);
  void PerchUpdate(float dt);
  void PerchExit(NameValue to);
  void CaughtEnter(NameValue from);
  void CaughtUpdate(float dt);
  void CaughtExit(NameValue to);
};
