/*
 * Steers an actor along waypoints or after a chase target and spawns an effect on tagged ground
 * beneath it. A waypoint named in a level is looked up by name when play starts, so the steps
 * after that work on pointers alone. AimPoint supplies the point that TurnAndMove takes.
 * DropGroundMark and EndFrame read the actor's own location, so they belong after the move; an
 * EndFrame called before it would give the velocity of the previous step.
 */
#include "game/central/PathMover.h"

#include <algorithm>

#include "game/central/WaypointActor.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/World.h"

WaypointActor::WaypointActor() {
  primaryTick.canEverTick = false;
  AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("Point")));
}

void WaypointActor::OnStartPlay() {
  Super::OnStartPlay();
  if (!NextWaypoint && !NextWaypointName.IsNone()) NextWaypoint = FindWaypointByName(*this, NextWaypointName);
}

WaypointActor* FindWaypointByName(const Actor& context, NameValue name) {
  World* world = context.GetWorld();
  if (!world || name.IsNone()) return nullptr;
  WaypointActor* found = nullptr;
  // The walk has no early exit, so the test on found keeps the first match. An actor of another
  // class with the same name casts to null and the search goes on.
  world->ForEachActor([&](Actor* actor) {
    if (!found && actor->GetName() == name) found = CastObject<WaypointActor>(actor);
  });
  return found;
}

void PathMover::ResolveStartWaypoint(const Actor& self) {
  if (!CurrentWaypoint && !StartWaypointName.IsNone()) CurrentWaypoint = FindWaypointByName(self, StartWaypointName);
}

GW_DESCRIBE_CLASS(WaypointActor, d) { d.Member("NextWaypointName", &WaypointActor::NextWaypointName); }

GW_DESCRIBE_STRUCT(PathMover, d) {
  d.Member("SweepMoves", &PathMover::SweepMoves)
      .Member("StartWaypointName", &PathMover::StartWaypointName)
      .Member("TurnRate", &PathMover::TurnRate)
      .Member("MoveSpeed", &PathMover::MoveSpeed)
      .Member("ArrivalRadius", &PathMover::ArrivalRadius)
      .Member("MarkTraceLength", &PathMover::MarkTraceLength)
      .Member("MarkSpacing", &PathMover::MarkSpacing)
      .Member("GroundMarkEffect", &PathMover::GroundMarkEffect);
}

Rotation VectorBlendToward(const Rotation& current, const Rotation& target, float alpha) {
  if (alpha >= 1.0f) return target;
  if (alpha <= 0.0f) return current;
  // Normalizing the difference picks the short way round: from yaw 170 to -170 the raw difference
  // is -340, which becomes 20, so an alpha of 0.25 gives 175.
  const Rotation delta = (target - current).Normalized();
  return (current + delta * alpha).Normalized();
}

bool PathMover::HasReachedWaypoint(const Actor& self) const {
  const WaypointActor* waypoint = CurrentWaypoint.Get();
  if (!waypoint) return false;
  const Vector3 offset = waypoint->GetLocation() - self.GetLocation();
  return offset.LengthSquared() < ArrivalRadius * ArrivalRadius;
}

bool PathMover::AimPoint(Vector3& out) const {
  if (const Actor* target = ChaseTarget.Get()) {
    out = target->GetLocation();
    return true;
  }
  if (const WaypointActor* waypoint = CurrentWaypoint.Get()) {
    out = waypoint->GetLocation();
    return true;
  }
  return false;
}

void PathMover::TurnAndMove(Actor& self, const Vector3& aim, float deltaSeconds, const Vector3& extraVelocity) {
  const Rotation wanted = Rotation::FromDirection(aim - self.GetLocation());
  // The alpha is a share of the angle still left, so the turn slows as it closes in: at TurnRate
  // 0.5 a frame of 0.1 s covers 5 percent of the rest.
  self.SetRotation(VectorBlendToward(self.GetRotation(), wanted, deltaSeconds * TurnRate));
  // Read after the rotation is set, so the step follows the new heading and the path curves toward
  // the aim point.
  const Vector3 forward = self.GetRootComponent() ? self.GetForwardVector() : Vector3::Forward();
  const Vector3 step = (forward * MoveSpeed + extraVelocity) * deltaSeconds;
  self.SetLocation(self.GetLocation() + step, SweepMoves, &MoveHit);
}

void PathMover::DropGroundMark(Actor& self, NameValue groundTag) {
  ObjectBase* effect = GroundMarkEffect.Get();
  if (!effect) return;
  const Vector3 location = self.GetLocation();
  if ((location - LastMarkLocation).LengthSquared() <= MarkSpacing * MarkSpacing) return;
  const Vector3 up = self.GetRootComponent() ? self.GetUpVector() : Vector3::Up();
  World* world = self.GetWorld();
  const PhysicsScene* scene = world ? PhysicsScene::Find(world) : nullptr;
  HitResult hit;
  if (scene && scene->LineTraceIgnoringActor(hit, location, location - up * MarkTraceLength, 0, &self)) {
    const auto* ground = CastObject<Actor>(hit.actor.Get());
    if (ground && ground->HasTag(groundTag)) SpawnEffectAtLocation(&self, effect, hit.impactPoint, Rotation(), true);
  }
  // Stored even when the trace found no tagged ground, which keeps traces at least MarkSpacing
  // apart over bare ground too.
  LastMarkLocation = location;
}

void PathMover::EndFrame(const Actor& self, float deltaSeconds) {
  const Vector3 location = self.GetLocation();
  // A zero delta would divide by zero. The location below is stored in either case.
  if (deltaSeconds > 0.0f) Velocity = (location - PreviousLocation) * (1.0f / deltaSeconds);
  PreviousLocation = location;
}
