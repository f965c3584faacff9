#pragma once
// NpcControllerVariantC: the controller of a pack member (a custom-motion character of a group).
// It runs no logic asset; a four-state machine moves the character by writing goals and motion
// parameters into its CustomMotionComponent: roam (to random waypoints of the group, or random
// points without one), route (along the chain of the group's waypoints), circle (orbit the
// target while the group decides who attacks) and attack (wind up, dash through the target with
// a hit test, damage and a push, then recover). A seen or heard player's main character within
// the group's engage range sends it circling; circling alerts its near pack mates once.
//
// Objects it points at are held weakly; one gone reads as none.
#include <cstdint>
#include <memory>

#include "core/DynamicArray.h"
#include "game/characters/ControllerStateMachine.h"
#include "game/characters/NpcControllerBase.h"
#include "runtime/world/TimerHandle.h"

class CustomMotionCharacter;
class CustomMotionComponent;
class NpcGroupActor;

namespace PackTuning {
// All ours (the Part leaves them to us).
constexpr float StartTimerRate = 0.5f;
constexpr float StartTimerFirstDelay = 0.5f;
constexpr float RoamTime = 8.0f;
constexpr float ReachRadius = 150.0f;
constexpr float ArrivalRadius = 200.0f;
constexpr float DashEndRadius = 150.0f;
constexpr float SpeedSpread = 0.005f;       // x the raw rand() (0..32767)
constexpr float SpeedBase = 250.0f;
constexpr float Overshoot = 600.0f;         // past the target on the dash
constexpr float WindUpOvershoot = 300.0f;
constexpr float AimBlendRate = 2.0f;
constexpr float CircleR = 500.0f, CircleE = 0.2f, CircleF = 1.0f, CircleH = 50.0f, CircleG = 30.0f;
constexpr float RateI = 30.0f, RateJ = 1.0f, RateL = 15.0f, RateN = 80.0f;
constexpr float CircleWaitFlagSet = 2.0f, CircleWait = 3.0f;
constexpr float WindUpBase = 0.5f;
constexpr float RandomThreshold = 0.3f;
constexpr float AlertDistance = 2000.0f;
constexpr float SweepRadius = 60.0f, SweepLength = 120.0f;
// The hit reaction's launch speed per hit (the saved flag set, clear), and the first hit's push:
// PushStrength x hit count x the frame's delta as velocity, for PushTime seconds.
constexpr float HitStrengthFlagSet = 600.0f, HitStrength = 500.0f;
constexpr float PushStrength = 30000.0f;
constexpr float PushTime = 0.3f;
constexpr float HitDamage = 50.0f;          // x the hit count
constexpr float EngageRangeWithoutGroup = 1500.0f;
constexpr float NoTargetDistance = 100000.0f;
constexpr float EffectScale = 2.0f;
constexpr float LookAhead = 500.0f;
constexpr float PathPointHeight = 100.0f;
constexpr float PushFactorH = 1.0f;         // the push origin's factor; the axis K is world up
}  // namespace PackTuning

class NpcControllerVariantC : public NpcControllerBase {
  GW_CLASS(NpcControllerVariantC, NpcControllerBase)

 public:
  static NameValue RoamState();
  static NameValue RouteState();
  static NameValue CircleState();
  static NameValue AttackState();

  NpcControllerVariantC();

  float WindUpExtraTime = 2.0f;
  float RecoveryTime = 1.0f;
  float EngageMemory = 10.0f;
  TimerHandle StartTimer;
  Vector3 HomePoint;
  float CirclePhase = 0.0f;
  int32_t AttemptsLeft = 5;
  int32_t HitCount = 0;
  float CircleSide = 1.0f;
  float CircleTime = 0.0f;
  Vector3 AttackPoint;
  float RecoveryTimer = 0.0f;
  float WindUpTime = 0.0f;
  Vector3 PushOrigin;
  uint8_t MoveMode = 0;
  float PushElapsed = 0.0f;  // how far the running push entry has got (seconds)
  // Made by the behaviour when it starts; none before.
  std::unique_ptr<ControllerStateMachine> StateMachine;
  WeakObjectRef ControlledPackCharacter;
  WeakObjectRef PackTarget;
  WeakObjectRef Group;
  WeakObjectRef CurrentWaypoint;
  WeakObjectRef AttachedEffect;
  Vector3 MoveGoal;
  DynamicArray<Vector3> PathPoints;
  DynamicArray<WeakObjectRef> SweepIgnoreList;

  CustomMotionCharacter* GetControlledCharacter();
  CustomMotionComponent* GetMotion();
  GameCharacter* GetPackTarget() const;
  NpcGroupActor* GetGroup() const;
  void SetGroup(NpcGroupActor* group);
  float GetCircleTime() const { return CircleTime; }
  bool CanEngageTarget();
  bool TraceToTarget();
  Vector3 DirectionToTarget();
  void SetMoveMode(uint8_t mode);
  void SetMoveGoal(const Vector3& point);
  void SetFollowedWaypoint(Actor* waypoint);
  Vector3 ChooseRoamPoint();
  void AlertPackMembers();
  void PushTarget(float deltaSeconds);
  // The push entry's callback: its value is the seconds since the hit; the push gets the step.
  void PushTargetFor(float elapsed);
  // Enters the named state through the machine (false when it has none or refuses).
  bool EnterState(NameValue name);

  // --- States
  void RoamEnter(NameValue from);
  void RoamTick(float deltaSeconds);
  void RouteEnter(NameValue from);
  void RouteTick(float deltaSeconds);
  void CircleEnter(NameValue from);
  void CircleTick(float deltaSeconds);
  void CircleExit(NameValue to);
  void AttackEnter(NameValue from);
  void AttackTick(float deltaSeconds);
  void AttackExit(NameValue to);

  void OnStartTimer();
  // Bound by name to the character's sensing lists (seen, heard).
  void PackSawCharacter(Actor* actor);
  void PackHeardCharacter(Actor* actor, Vector3 point, float value);
  void ReactToCharacterAtPoint(ObjectBase* other, const Vector3& location, float volume) override;
  void ReactToCharacter(ObjectBase* other) override;
  void ActivateLogic() override;
  void DeactivateLogic() override;
  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;
  void OnPossess(Pawn* pawn) override;
  void OnRelease(Pawn* pawn) override;

 private:
  bool InState(NameValue name) const { return StateMachine && StateMachine->IsInState(name); }
  float WorldTime() const;
  void SetRoamMotion(float acceleration);
  Vector3 TraceClamp(const Vector3& from, const Vector3& to) const;
};
