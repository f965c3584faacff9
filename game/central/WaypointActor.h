#pragma once
// WaypointActor: a point of a mover's route; the chain ends at a null NextWaypoint.
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class WaypointActor : public Actor {
  GW_CLASS(WaypointActor, Actor)

 public:
  WaypointActor();

  WeakObjectPtr<WaypointActor> NextWaypoint;
  // Level files name actors, not references: the next waypoint's actor name, looked up at the
  // start of play when NextWaypoint is unset.
  NameValue NextWaypointName;

  void OnStartPlay() override;
};

// The world's waypoint of that actor name, or null.
WaypointActor* FindWaypointByName(const Actor& context, NameValue name);
