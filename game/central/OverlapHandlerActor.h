#pragma once
// OverlapHandlerActor: a mover that follows its waypoint chain (or its chase target), calling
// OnWaypointReached at each waypoint, and marks tagged ground behind it. It carries a second shape
// attached to its root; both shapes' begin-overlap events reach its handlers.
#include "game/central/PathMover.h"
#include "runtime/world/Actor.h"

class ShapeComponent;
class BoxVolume;

class OverlapHandlerActor : public Actor {
  GW_CLASS(OverlapHandlerActor, Actor)

 public:
  OverlapHandlerActor();

  PathMover Mover;
  // Stand still while the chase target is a filtered character; the game filters no characters,
  // so no target is skipped.
  bool SkipFilteredTargets = false;
  BoxVolume* OverlapShape = nullptr;  // owned sub-object
  BoxVolume* RootShape = nullptr;     // owned sub-object, the root

  // The ground tag this class marks (our choice).
  static NameValue GroundTag();

  void Tick(float deltaSeconds) override;
  void OnStartPlay() override;
  void SteerAlongWaypoints(float deltaSeconds);
  // A chase target the mover stands still for while SkipFilteredTargets is set: a character the
  // global filter accepts, or an untargeted player with one of its two script flags set.
  static bool IsFilteredTarget(const Actor* target);
  void DropGroundMark() { Mover.DropGroundMark(*this, GroundTag()); }
  Vector3 GetVelocity() const { return Mover.GetVelocity(); }
  // Called at each reached waypoint before stepping on; subclasses act on it.
  virtual void OnWaypointReached(WaypointActor* reached) { (void)reached; }
  // The handlers of the root's and the second shape's begin-overlap: they change no game state.
  virtual void OnOverlapBegin(ShapeComponent* overlapped, Actor* other, ShapeComponent* otherComponent);
  void OnSecondShapeOverlap(ShapeComponent* overlapped, Actor* other, ShapeComponent* otherComponent);
};
