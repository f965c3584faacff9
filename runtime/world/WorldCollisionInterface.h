#pragma once
// The questions the world asks of a collision layer. The physics layer, above the world,
// implements this and installs it on a world (World::SetCollisionInterface); without one, spawns
// never collide and sweeps never hit. Calls come on the game thread, during spawns, moves and
// registration.
//
// The world's own shapes (ShapeComponent) and movers (CharacterMovementComponent) talk to their
// world's collision scene through the same interface; they find it with FindCollisionScene,
// which the physics layer registers. That scene stays the world's even while a test installs
// another collision interface on the world.
#include <vector>

#include "runtime/math/Quaternion.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"

class Actor;
class PhysicsVolume;
class PlacedComponent;
class ShapeComponent;
class World;
struct CollisionShape;
struct HitResult;

class WorldCollisionInterface {
 public:
  // Ours: a character or body that falls below this height has fallen out of the world.
  static constexpr float kDefaultKillHeight = -10000.0f;
  // Ours: how far a swept move stops short of what it hit, so the next move starts free.
  static constexpr float kSweepBackOff = 0.1f;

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

  // --- The scene's side of a shape component (ShapeComponent.cpp)
  // Its settings changed: the scene takes them over (and finds its overlaps anew when asked).
  virtual void RefreshComponent(ShapeComponent& component, bool reevaluateOverlaps) {
    (void)component;
    (void)reevaluateOverlaps;
  }
  // It leaves the scene.
  virtual void RemoveComponent(ShapeComponent& component) { (void)component; }
  // Its current overlaps, in the order they began.
  virtual void GetOverlapsOf(const ShapeComponent& component, std::vector<ShapeComponent*>& out) const {
    (void)component;
    (void)out;
  }
  // Whether the actor's shapes take part in queries.
  virtual bool IsActorCollisionEnabled(const Actor& actor) const {
    (void)actor;
    return true;
  }

  // --- The questions of a mover (CharacterMovementComponent.cpp); each answers "nothing there"
  // in a layer without geometry.
  // The component's own shape swept from start to end, by its own object type and responses,
  // ignoring its owner actor: true with the first blocking hit.
  virtual bool SweepShapeComponent(HitResult& hit, const ShapeComponent& component, const Vector3& start,
                                   const Vector3& end, const Quaternion& rotation) const {
    (void)hit;
    (void)component;
    (void)start;
    (void)end;
    (void)rotation;
    return false;
  }
  // Whether the component's shape (or the one given in its place) would be blocked standing there.
  virtual bool IsShapeComponentBlockedAt(const ShapeComponent& component, const Vector3& location,
                                         const Quaternion& rotation, const CollisionShape* shape) const {
    (void)component;
    (void)location;
    (void)rotation;
    (void)shape;
    return false;
  }
  // The first blocking hit on the channel along the line, ignoring the actor.
  virtual bool LineTraceIgnoringActor(HitResult& hit, const Vector3& start, const Vector3& end, int channel,
                                      const Actor* ignored) const {
    (void)hit;
    (void)start;
    (void)end;
    (void)channel;
    (void)ignored;
    return false;
  }
  // The volume of highest priority that holds the point (earliest on ties), or null.
  virtual PhysicsVolume* FindVolumeAt(const Vector3& point) const {
    (void)point;
    return nullptr;
  }
  // Below this height a mover has fallen out of the world.
  virtual float GetKillHeight() const { return kDefaultKillHeight; }
};

// How the collision layer finds and makes a world's scene; it registers them before main.
using FindCollisionSceneFunction = WorldCollisionInterface* (*)(const World* world);
using InstallCollisionSceneFunction = WorldCollisionInterface* (*)(World& world);
void SetCollisionSceneFunctions(FindCollisionSceneFunction find, InstallCollisionSceneFunction install);

// The world's collision scene, or null when none was installed (or no layer registered).
WorldCollisionInterface* FindCollisionScene(const World* world);
// The world's scene, made and installed as the world's collision layer on first call; null when
// no layer registered.
WorldCollisionInterface* InstallCollisionScene(World& world);
