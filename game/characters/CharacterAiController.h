#pragma once
// CharacterAiController: the controller of an AiControlledCharacter. Its one target is the first
// local player's character; it decides whether it may act on it (CanActOnTarget, tests in a fixed
// order), remembers when it last sensed a player, counts down the cool-down between attacks,
// kills the target when an attack lands, puts its creature back on a marked spot when it fell out
// of the world, and wanders, patrols, chases and moves along navigation paths (AiWandering.cpp).
// The operations are the natives the decision logic calls; the logic itself is the decision
// driver (CharacterAiDecisionDriver.h).
//
// The target is held weakly: one destroyed while tracked reads as gone, and the next frame drops
// it together with the path that led to it.
#include <cstdint>
#include <vector>

#include "game/characters/NpcControllerBase.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"
#include "runtime/world/TimerHandle.h"

class AiControlledCharacter;
class GameCharacter;

class CharacterAiController : public NpcControllerBase {
  GW_CLASS(CharacterAiController, NpcControllerBase)

 public:
  // AiMemory keys (ours).
  static NameValue CanAttackKey();     // UpdateCanAttack's answer
  static NameValue WanderGoalKey();    // the wander goal
  static NameValue FleeKey();          // set by the logic: the surface leap flees the target
  // The tag of the spots a creature that fell out of the world is put back on (ours).
  static NameValue FallRecoveryTag();

  CharacterAiController();

  // --- Fields, with their defaults
  bool MoveCommandIssued = false;
  bool IsAttacking = false;
  bool AttackWindowOpen = false;
  bool RoamAroundSelf = false;
  bool IsPursuing = true;
  bool UsePathfinding = true;
  float AttackRange = 200.0f;
  float ActionCooldown = 0.0f;
  float AttackWindowValue = 0.0f;
  int32_t CurrentWaypointIndex = 0;
  std::vector<Vector3> PathWaypoints;
  Vector3 MoveGoal;
  bool ForcedMove = false;
  TimerHandle FallCheckTimer;
  bool SightResult = false;
  float SightCheckTime = 0.0f;
  Transform LeapTransform;
  Vector3 LeapLandingPoint;
  Vector3 LeapOrigin;
  float TimeSinceSensedPlayer = 100.0f;
  bool PlayerHidden = false;
  float ScriptValue = 0.0f;
  float WanderGoalTimer = 5.0f;
  float WanderMoveDelay = 3.0f;
  int32_t PatrolIndex = -1;
  float NextPathRefreshTime = 0.0f;
  // The decision driver's clock of the creature's charge state: seconds in the state last seen.
  uint8_t DriverChargeState = 0;
  float DriverStateTime = 0.0f;
  int32_t DriverSequenceStep = 0;  // the attack's sequence steps run so far
  float DriverLeapTime = -1.0e9f;  // world time of the driver's last leap

  // The controlled creature, or null.
  AiControlledCharacter* GetAiCharacter() const;
  // The target as last found (null once destroyed).
  GameCharacter* GetCurrentTarget() const;

  // --- Targeting and acting
  GameCharacter* FindTarget();
  bool CanActOnTarget();
  float DistanceToTarget();
  Vector3 DirectionToTarget();
  Vector3 DirectionToGoal() const;
  bool IsTargetLookingAway();
  bool UpdateCanAttack();
  bool TargetHasFollowedActor();
  bool CanActOnFollowingTarget();
  bool CanLeapAtTarget();
  bool TryLeapAtTarget();
  bool PrepareLeapTransform();
  void KillTarget();
  // The pair link of the target with the controlled creature.
  void StartPairLinkWithTarget();
  float ScoreChase(float x);
  float ScoreWander(float x);
  void SetAiMemoryBool(NameValue key, bool value);
  void SetAiMemoryVector(NameValue key, const Vector3& value);
  void MoveToPointCommanded(const Vector3& point);
  void CheckFellOutOfWorld();
  // The local player's character announced a state (its control's character-state list): a
  // non-zero state far away or out of sight hides the player until it is seen near again.
  void OnPlayerCharacterStateChanged(uint8_t state);
  // A leap landed on the character: the player's control hears of it.
  void OnLeapHitCharacter(GameCharacter* character);

  // --- Sight, leash, wandering and movement (AiWandering.cpp)
  bool HasLineOfSightToTarget();
  bool IsGoalWithinLeash(const Vector3& point) const;
  bool IsOutsideLeash() const;
  bool IsNearGoal(float radius) const;
  void UpdateWander();
  bool WanderStep();
  Vector3 PickWanderGoal(Vector3 centre, float radius);
  Vector3 FindRandomReachablePoint(const Vector3& centre, float radius);
  Vector3 ChooseAiDestination();
  void MoveTo(const Vector3& point);
  void MoveToGoal() { MoveTo(MoveGoal); }
  void MoveToTarget();
  void MoveToFollowedActorFront();
  bool ChaseTarget();
  bool ReturnToLeash();
  void MoveAwayFromTarget();
  bool FollowPatrolRoute();
  bool ShouldKeepMoving() const;
  bool ChooseSurfaceLeapTransform();

  // --- The leap natives: the creature's surface leap (LeapTo) or placed leap (LeapDirect) to
  // LeapTransform; each answers its duration (0 without a creature).
  float LeapToSurface();
  float LeapToTransform();
  Transform GetLeapTransform() const { return LeapTransform; }
  Vector3 GetLeapLandingPoint() const { return LeapLandingPoint; }
  // --- Natives over the script's fields (IsAttackRunning is the native IsAttacking).
  bool IsAttackRunning() const { return IsAttacking; }
  bool IsAttackWindowOpen() const { return AttackWindowOpen; }
  bool IsRoamingAroundSelf() const { return RoamAroundSelf; }
  float GetScriptValue() const { return ScriptValue; }
  void SetScriptValue(float value) { ScriptValue = value; }
  void SetForcedMove(bool on) { ForcedMove = on; }
  void SetControllerTargetPoint(const Vector3& point) { MoveGoal = point; }

  // --- Sensing hooks (after the base: a sensed player restarts the memory of it)
  void ReactToCharacterAtPoint(ObjectBase* other, const Vector3& location, float volume) override;
  void ReactToCharacter(ObjectBase* other) override;

  void Tick(float deltaSeconds) override;
  // Reads the creature's settings: patrol points make it roam around itself, long reach
  // lengthens the attack range. Run at start of play and whenever a creature is taken.
  void ApplyCharacterSettings();

 protected:
  void OnStartPlay() override;
  void OnPossess(Pawn* pawn) override;

 private:
  bool ResolveTarget(GameCharacter* character);
  Vector3 CreatureLocation() const;
  void NewWanderGoal();

  WeakObjectRef target_;
};

// The rules object of the context's world is a RunRules.
bool WorldRulesIsRunRules(const ObjectBase* context);
