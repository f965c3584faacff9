#pragma once
// SingleRootActor: a mover with one shape that follows its waypoint chain (or its chase target),
// drifts by ExtraVelocity on top of its forward motion, and marks tagged ground behind it.
#include "game/central/PathMover.h"
#include "runtime/world/Actor.h"

class BoxVolume;

class SingleRootActor : public Actor {
  GW_CLASS(SingleRootActor, Actor)

 public:
  SingleRootActor();

  PathMover Mover;
  Vector3 ExtraVelocity;
  BoxVolume* RootShape = nullptr;  // owned sub-object, the root

  // The ground tag this class marks (our choice).
  static NameValue GroundTag();

  void Tick(float deltaSeconds) override;
  void OnStartPlay() override;
  void SteerAlongWaypoints(float deltaSeconds);
  void DropGroundMark() { Mover.DropGroundMark(*this, GroundTag()); }
  Vector3 GetVelocity() const { return Mover.GetVelocity(); }
};
