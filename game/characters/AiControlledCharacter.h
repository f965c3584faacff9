#pragma once
// AiControlledCharacter: the computer-controlled creature, driven by a CharacterAiController.
// It carries what its controller reads: the leash (an anchor actor with a radius, or the home
// point found at start of play), the patrol route (the actors carrying PatrolTag), the reach and
// leap settings, and the movement switches. Its sensing component's two lists are forwarded to
// the controller's sensing hooks.
//
// Locomotion here is the plain form the controller needs: MoveToward pushes the character
// horizontally toward a point (the motion component turns it to face its movement), StopMoving
// drops the pending input and stops the motion.
#include <cstdint>
#include <vector>

#include "game/characters/GameCharacter.h"
#include "runtime/math/Transform.h"

class Actor;

class AiControlledCharacter : public GameCharacter {
  GW_CLASS(AiControlledCharacter, GameCharacter)

 public:
  // Ours: the home point is found this far below the start location, and lifted this far above
  // the ground it finds.
  static constexpr float HomeProbeDepth = 1000.0f;
  static constexpr float HomeLift = 30.0f;

  AiControlledCharacter();

  // --- Fields the controller reads, with their defaults
  WeakObjectPtr<Actor> Anchor;      // leash centre; without it (or once it is gone) the leash is off
  bool RequiresPath = false;        // MoveTo stops rather than go straight when no path exists
  bool CanClimb = true;
  bool UsePath = true;              // copied into the controller's UsePathfinding at every MoveTo
  bool CanLeap = true;
  bool StayNearHome = true;         // clear: a CharacterAiController taking it roams around itself
  bool LongReach = false;           // the controller's attack range becomes the long one
  NameValue PatrolTag;              // when set, PatrolPoints is filled at start of play
  std::vector<WeakObjectPtr<Actor>> PatrolPoints;
  bool ShowDebug = false;
  float MaxLeapDistance = 1000.0f;
  float LeashRadius = 2000.0f;
  bool IsMoving = true;             // clear: MoveToward does not push
  bool IsTurningEnabled = true;
  float RestoreSpeed = 100.0f;      // the speed limit restored when movement resumes
  Vector3 HomePoint;

  // --- Leash (off without an anchor: every point is within it)
  Vector3 GetLeashCenter() const;
  bool IsWithinLeash(const Vector3& point) const;
  bool IsInsideLeash() const { return IsWithinLeash(GetLocation()); }
  // A live anchor, or null (one destroyed while anchoring reads as none).
  Actor* GetAnchor() const;
  bool HasPatrolPoints() const { return !PatrolPoints.empty(); }

  // --- Locomotion
  void MoveToward(const Vector3& point);
  void StopMoving();
  // Both speed limits of the motion back to RestoreSpeed.
  void RestoreSpeedLimits();
  // Upright (up axis within UprightCosine of world up) and with room above for a leap.
  bool IsUprightAndClear() const;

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

  void OnControllerAssigned(Controller* controller) override;

 protected:
  void OnStartPlay() override;
};
