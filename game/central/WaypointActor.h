#pragma once
// WaypointActor: a point of a mover's route; the chain ends at a null NextWaypoint.
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class WaypointActor : public Actor {
  GW_CLASS(WaypointActor, Actor)

 public:
  WaypointActor();

  WeakObjectPtr<WaypointActor> NextWaypoint;
};
