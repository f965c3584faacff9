#pragma once
// PathMover: the steps the two path movers share: turning toward the aim point and sliding
// forward, the ground mark trace, and the velocity from the last two frame locations.
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/HitResult.h"

class Actor;
class ObjectBase;
class WaypointActor;

struct PathMover {
  Vector3 PreviousLocation;
  Vector3 Velocity;
  Vector3 LastMarkLocation;
  HitResult MoveHit;  // its time fraction starts at 1.0
  bool SweepMoves = false;
  WeakObjectPtr<WaypointActor> CurrentWaypoint;
  WeakObjectPtr<Actor> ChaseTarget;
  WeakObjectPtr<ObjectBase> GroundMarkEffect;  // no traces while null
  NameValue StartWaypointName;  // a level's way to name CurrentWaypoint (looked up at the start of play)
  float TurnRate = 0.5f;
  float MoveSpeed = 100.0f;
  float ArrivalRadius = 100.0f;
  float MarkTraceLength = 400.0f;
  float MarkSpacing = 100.0f;

  Vector3 GetVelocity() const { return Velocity; }

  // CurrentWaypoint from StartWaypointName when it is unset.
  void ResolveStartWaypoint(const Actor& self);

  // The waypoint steered to has been reached: strictly closer than ArrivalRadius.
  bool HasReachedWaypoint(const Actor& self) const;
  // Where the mover aims (the chase target before the waypoint); false when it has neither.
  bool AimPoint(Vector3& out) const;
  // Turns toward the aim point by dt x TurnRate and moves forward by dt x MoveSpeed plus extra x dt.
  void TurnAndMove(Actor& self, const Vector3& aim, float deltaSeconds, const Vector3& extraVelocity);
  // A ground trace once the mover is more than MarkSpacing from the last one; the effect goes where
  // it hits an actor with the tag.
  void DropGroundMark(Actor& self, NameValue groundTag);
  // Velocity from the last frame's location; a frame with delta 0 keeps the last Velocity.
  void EndFrame(const Actor& self, float deltaSeconds);
};

// The runtime's direction-to-rotation conversion and the blend toward a rotation (alpha 0..1,
// the shortest way round each angle).
Rotation VectorBlendToward(const Rotation& current, const Rotation& target, float alpha);
