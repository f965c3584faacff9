#pragma once
// AiControlledCharacter: the computer-controlled creature, driven by a CharacterAiController (a
// LocalPlayerControl can take it over, and the same movement code then serves the player).
// It carries what its controller reads: the leash (an anchor actor with a radius, or the home
// point found at start of play), the patrol route (the actors carrying PatrolTag), the reach and
// leap settings, and the movement switches. Its sensing component's two lists are forwarded to
// the controller's sensing hooks.
//
// The charge attack is a state machine (AiState 0 to 6): BeginCharge aims (1), the per-frame
// update sees it aimed (2, poised), the decision logic sets 3 (charging) and the update ends the
// charge in 4 (an obstacle), 5 (a character) or 6 (nothing). Two leaps: LeapTo flies a surface
// leap the update drives with its fraction, LeapDirect hands a placement to the player's list of
// timed transitions. Locomotion (AiControlledCharacterLocomotion.cpp): SteerToward turns toward a point,
// keeping apart from neighbours and probing walls and ledges; MoveToward steers and pushes
// forward, keeping a measure of how long the creature has not moved.
//
// Speeds and durations that come out 0 or negative give the neutral value: a charge without a
// positive speed ends on its first charging frame, a leap without one ends at fraction 1.0.
#include <cstdint>
#include <vector>

#include "game/characters/GameCharacter.h"
#include "runtime/math/Rotation.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/math/Transform.h"

class Actor;
class PathPart;
class SphereComponent;
struct HitResult;

enum class AiChargeState : uint8_t { Free = 0, Aiming = 1, Poised = 2, Charging = 3, HitObstacle = 4, HitCharacter = 5, Ended = 6 };

class AiControlledCharacter : public GameCharacter {
  GW_CLASS(AiControlledCharacter, GameCharacter)

 public:
  // Ours: the home point is found this far below the start location, and lifted this far above
  // the ground it finds.
  static constexpr float HomeProbeDepth = 1000.0f;
  static constexpr float HomeLift = 30.0f;
  // Ours: the motion's speed value A at start of play, as a factor of the restored speed.
  static constexpr double StartSpeedFactor = 1.625;

  AiControlledCharacter();

  // --- Fields, with their defaults
  LazyObjectReference ExitEffect;  // played where a level piece's exit zone takes the character away
  int32_t ScriptPairA = -1;
  int32_t ScriptPairB = 0;
  int32_t ScriptCount = 0;
  bool AlwaysPushForward = false;   // MoveToward first pushes forward every call
  SphereComponent* SeparationSphere = nullptr;  // owned sub-object, radius 150
  WeakObjectPtr<Actor> Anchor;      // leash centre; without it (or once it is gone) the leash is off
  bool RequiresPath = false;        // MoveTo stops rather than go straight when no path exists
  bool CanClimb = true;
  bool UsePath = true;              // copied into the controller's UsePathfinding at every MoveTo
  bool CanLeap = true;
  bool SurfaceFlagValue = true;     // copied into the motion's SurfaceFlagB every frame
  bool StayNearHome = true;         // clear: a CharacterAiController taking it roams around itself
  bool LongReach = false;           // the controller's attack range becomes the long one
  NameValue PatrolTag;              // when set, PatrolPoints is filled at start of play
  std::vector<WeakObjectPtr<Actor>> PatrolPoints;
  bool ShowDebug = false;
  float LeapSpeed = 1200.0f;
  float BaseSpeed = 350.0f;
  float MaxLeapDistance = 1000.0f;
  float LeashRadius = 2000.0f;
  bool IsMoving = true;             // clear: MoveToward does not push
  bool IsTurningEnabled = true;
  bool TurnInPlaceEnabled = true;
  float ChargeSpeed = 0.0f;
  bool SurfaceModeOn = false;
  bool TurningInPlace = false;
  float LeapTimeLeft = 0.0f;        // -1.0 after a surface leap ends
  bool IsLeaping = false;
  float LeapDistance = 0.0f;
  float LeapDuration = 0.0f;
  float ChargeTimeLeft = 0.0f;
  Vector3 LeapStartPoint;
  Transform LeapTargetTransform = Transform::Identity();
  Transform LeapStartTransform = Transform::Identity();
  Vector3 PreviousForward;
  int32_t FrameToggle = -1;
  float MeasuredTurn = 0.0f;
  float TurnAngle = 0.0f;           // degrees from the facing to the steering goal
  uint8_t AiState = 0;
  Vector3 StatePoint;
  Vector3 HomePoint;
  Rotation StartRotation;
  float RestoreSpeed = 100.0f;      // the speed limit restored when movement resumes
  Vector3 StuckSamplePoint;
  float StuckSampleTime = 0.0f;
  float StuckTime = 0.0f;
  WeakObjectPtr<PathPart> FollowedPath;  // the path the creature is set onto (AttachToCarrier)
  float PathDistance = 0.0f;             // distance along FollowedPath

  // --- The motion's speed values (the two limits are what RestoreSpeedLimits and the charge set)
  static float GetFirstSpeedLimit(const AiControlledCharacter& creature);
  static float GetSecondSpeedLimit(const AiControlledCharacter& creature);
  void SetSpeedLimits(float limit);

  // --- Leash (off without an anchor: every point is within it)
  Vector3 GetLeashCenter() const;
  bool IsWithinLeash(const Vector3& point) const;
  bool IsInsideLeash() const { return IsWithinLeash(GetLocation()); }
  // A live anchor, or null (one destroyed while anchoring reads as none).
  Actor* GetAnchor() const;
  bool HasPatrolPoints() const { return !PatrolPoints.empty(); }

  // --- The charge
  void SetAiState(uint8_t state);
  uint8_t GetAiState() const { return AiState; }
  bool IsInAiState() const { return AiState != 0 && !ScriptFlagD; }
  // Not held, not in the pair link, alive, and the save flag 8 allows it.
  bool IsFreeForPairLink();
  void BeginCharge(Vector3 point);
  // ChargeSpeed / BaseSpeed; 0 without a positive base.
  float GetChargeSpeedRatio() const;

  // --- Leaps
  float LeapTo(Transform target);
  float LeapDirect(Transform target);
  // One frame of the surface leap at fraction x (0..1); true when it ended.
  bool UpdateLeap(float x);

  // --- Switches
  void RestoreSpeedLimits();
  void SetMoving(bool on);
  void SetTurningEnabled(bool on);
  void SetTurnInPlaceEnabled(bool on);
  void SetSurfaceModeFlags(bool on);
  void SetSurfaceMode(bool on);
  void ToggleSurfaceMode();
  bool IsStill() const { return !IsMoving && !TurningInPlace; }
  bool IsTurnAngleWithin(float x) const { return -x <= TurnAngle && TurnAngle <= x; }
  float GetTurnAngle() const { return TurnAngle; }
  Vector3 GetHomePoint() const { return HomePoint; }
  Rotation GetStartRotation() const { return StartRotation; }

  // --- Locomotion (AiControlledCharacterLocomotion.cpp)
  // Turns toward point (adjusted in place for separation, climbing and ledges); answers how far
  // the root faces the flattened goal direction (a dot product).
  float SteerToward(Vector3& point, bool keepAngle);
  void MoveToward(const Vector3& point);
  void StopMoving();
  void StartTurnInPlace(const Vector3& direction);
  void EndTurnInPlace();
  // Upright (up axis near world up) and, with clearance, nothing on the navigation above.
  bool IsUprightAndClear(bool withClearance = true) const;
  float GetMeasuredTurn();
  // The player's forward surface leap (a LocalPlayerControl's action while it controls the creature).
  void TryMoveToTargetPoint();

  // --- Surface searches of the leaps
  // A random cone of sphere sweeps around direction for a non-character surface to land on;
  // fills out and answers true on the first good one (or any hit with force).
  bool FindSurfacePointInCone(Transform& out, const Vector3& direction, float distance, float coneDegrees,
                              const Actor* ignore, bool force);
  // A point on the ground along direction at most distance away.
  bool FindLeapLandingPoint(Vector3& out, const Vector3& direction, float distance, const Actor* ignore) const;

  // --- Sensing forwarders (bound by name to the sensing component's lists)
  void ForwardSensedCharacterAtPoint(Actor* actor, Vector3 point, float value);
  void ForwardSensedCharacter(Actor* actor);
  // Bound to the local player control's died-character list: the player's death restores the
  // restorable value.
  void OnCharacterDied(ObjectBase* character);

  // Sets the creature onto the path: at its start, its controller turned along it; then the
  // world's first local player control takes it (none: it stays with its controller). Nothing
  // for a null path.
  void AttachToCarrier(PathPart* path);

  void OnControllerAssigned(Controller* controller) override;
  // The attack's sequence steps (1 starts, 3 opens the window, 4 closes it, 6 ends and kills
  // when the window is closed); the base's version is not run.
  void ApplySequenceStep(uint8_t step);
  void TickAlive(float deltaSeconds) override;
  void OnMovementBlocked(const HitResult& hit) override;

  // The yaw of the motion (its PlacedRotation's second angle), turned each frame into a turn of
  // the creature about its up axis at that many degrees a second.
  float GetMotionYaw() const;
  void SetMotionYaw(float yaw);
  // The creature lands as the runtime character does, without fall damage: its leaps (at
  // LeapSpeed, above the fall-damage speed) and its drops from walls and ceilings are its own
  // moves, not falls.
  void OnLanded(const HitResult& hit, float verticalSpeed) override;

 protected:
  void OnStartPlay() override;

 private:
  void TickCharge(float dt);
  void RaiseEvent(const char* name);
  void RaiseEventWithValue(const char* name, float value);
};
