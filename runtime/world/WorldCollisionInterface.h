#pragma once
// The questions the world asks of a collision layer. The physics layer implements this and
// installs it on a world (World::SetCollisionInterface); without one, spawns never collide and
// sweeps never hit. Calls come on the game thread, during spawns, moves and registration.
#include "runtime/math/Quaternion.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"

class Actor;
class PlacedComponent;
class World;
struct HitResult;

class WorldCollisionInterface {
 public:
  virtual ~WorldCollisionInterface() = default;

  // Whether the actor, constructed and placed there (its components not registered yet), may
  // stand there. With adjust, the layer may move placement to a free spot nearby. Answer false when
  // the (possibly moved) spot still collides. Only asked for handlings 2, 3 and 4
  // (ActorSpawnParameters.h).
  virtual bool FindSpawnPlacement(World& world, Actor& actor, Transform& placement, bool adjust) = 0;

  // Moves the component's shape from start to end at the rotation; true with hit filled when a
  // blocking hit stops it (hit.location is where it stops), false when the way is free.
  virtual bool SweepComponent(PlacedComponent& component, const Vector3& start, const Vector3& end,
                              const Quaternion& rotation, HitResult& hit) = 0;

  // The ground below a point: true with the hit location when the segment from start to end
  // (ignoring the actor) meets blocking geometry (the settling body points of a mesh use it).
  // A layer that has no ground answers false.
  virtual bool TraceGround(const Vector3& start, const Vector3& end, const Actor* ignore, Vector3& hit) {
    (void)start;
    (void)end;
    (void)ignore;
    (void)hit;
    return false;
  }

  // A component entered or left the world, or its world transform changed.
  virtual void OnComponentRegistered(PlacedComponent& component) { (void)component; }
  virtual void OnComponentUnregistered(PlacedComponent& component) { (void)component; }
  virtual void OnComponentMoved(PlacedComponent& component, bool teleport) { (void)component; (void)teleport; }
  // A shape component's size changed.
  virtual void OnComponentShapeChanged(PlacedComponent& component) { (void)component; }
};
