/*
 * Moves an actor along its waypoints, one step per tick. After the base tick it steers, then marks
 * the ground, then closes the mover's frame, all on the one Mover, whose starting waypoint is
 * resolved when play starts.
 */
#include "game/central/SingleRootActor.h"

#include "game/central/WaypointActor.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"

SingleRootActor::SingleRootActor() {
  primaryTick.canEverTick = true;
  RootShape = CreateDefaultSubobject<BoxVolume>(NameValue("RootShape"));
  AssignRootComponent(RootShape);
}

NameValue SingleRootActor::GroundTag() { return NameValue("DriftGround"); }

void SingleRootActor::OnStartPlay() {
  Super::OnStartPlay();
  Mover.ResolveStartWaypoint(*this);
}

void SingleRootActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  SteerAlongWaypoints(deltaSeconds);
  DropGroundMark();
  Mover.EndFrame(*this, deltaSeconds);
}

void SingleRootActor::SteerAlongWaypoints(float deltaSeconds) {
  // Advancing before the aim is read lets the tick that finds the waypoint reached head for the
  // next one already.
  if (Mover.HasReachedWaypoint(*this)) Mover.CurrentWaypoint = Mover.CurrentWaypoint->NextWaypoint.Get();
  Vector3 aim;
  // Without an aim point the whole move is skipped, ExtraVelocity included, but Tick still runs
  // its later steps.
  if (!Mover.AimPoint(aim)) return;
  Mover.TurnAndMove(*this, aim, deltaSeconds, ExtraVelocity);
}

GW_DESCRIBE_CLASS(SingleRootActor, d) { d.Member("Mover", &SingleRootActor::Mover); }
