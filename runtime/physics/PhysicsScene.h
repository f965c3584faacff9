#pragma once
// PhysicsScene: the collision world of one game world, on Bullet's btCollisionWorld with a
// dynamic-tree broadphase. It holds a collision object for every registered shape component
// that takes part in queries, kept in step with the components' world transforms, answers
// traces, sweeps and overlaps, keeps the overlap sets and raises the overlap and hit events
// (ShapeComponent.h), and is the world's collision layer (spawn placement, swept moves).
//
// Made by Install (idempotent) and owned by the world: it is freed with it. Queries answer no
// hit (false) for zero-length or non-finite directions, unusable shapes and queries on behalf of
// destroyed components; they never reach Bullet with such input. A hit record with no hit has
// location = the trace end, time 1. Game thread only.
#include <memory>
#include <vector>

#include "runtime/math/Quaternion.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"
#include "runtime/world/CollisionChannel.h"
#include "runtime/world/CollisionShape.h"
#include "runtime/physics/TraceQueryParams.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/WorldCollisionInterface.h"

class Actor;
class PhysicsVolume;
class ShapeComponent;
class World;
class btCollisionObject;
class btCollisionWorld;

struct OverlapResult {
  WeakObjectRef actor;
  WeakObjectRef component;
  bool blocking = false;
};

// The kill height's default and the sweep back-off are the collision interface's
// (WorldCollisionInterface.h).
class PhysicsScene final : public WorldCollisionInterface {
 public:
  // Ours: how far a spawn may be moved to a free spot.
  static constexpr float kSpawnAdjustDistance = 200.0f;

  // The world's scene, made and installed as the world's collision layer on first call.
  static PhysicsScene& Install(World& world);
  // The world's scene, or null when none was installed.
  static PhysicsScene* Find(const World* world);

  explicit PhysicsScene(World& world);
  ~PhysicsScene() override;
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  World& GetWorld() const { return world_; }
  btCollisionWorld& GetBulletWorld() const;

  float killHeight = kDefaultKillHeight;

  // --- Line traces
  // The first blocking hit on the channel.
  bool LineTraceSingle(HitResult& hit, const Vector3& start, const Vector3& end, int channel,
                       const TraceQueryParams& params = {}) const;
  // Overlapping hits up to the first blocking one, and that one, by distance; true when one of
  // them blocks.
  bool LineTraceMulti(std::vector<HitResult>& hits, const Vector3& start, const Vector3& end, int channel,
                      const TraceQueryParams& params = {}) const;
  bool LineTraceSingleByObjectType(HitResult& hit, const Vector3& start, const Vector3& end,
                                   const ObjectQueryParams& types, const TraceQueryParams& params = {}) const;
  // Every shape of the types along the line, by distance.
  bool LineTraceMultiByObjectType(std::vector<HitResult>& hits, const Vector3& start, const Vector3& end,
                                  const ObjectQueryParams& types, const TraceQueryParams& params = {}) const;

  // --- Shape sweeps (time of impact in hit.time; a shape that starts inside a blocking one
  // answers at once with startPenetrating, time 0 and the penetration depth, unless it only
  // touches it or is barely inside and moves out of it or along it: then that shape is passed)
  bool SweepSingle(HitResult& hit, const Vector3& start, const Vector3& end, const Quaternion& rotation, int channel,
                   const CollisionShape& shape, const TraceQueryParams& params = {}) const;
  bool SweepMulti(std::vector<HitResult>& hits, const Vector3& start, const Vector3& end, const Quaternion& rotation,
                  int channel, const CollisionShape& shape, const TraceQueryParams& params = {}) const;
  bool SweepMultiByObjectType(std::vector<HitResult>& hits, const Vector3& start, const Vector3& end,
                              const Quaternion& rotation, const ObjectQueryParams& types, const CollisionShape& shape,
                              const TraceQueryParams& params = {}) const;
  // The component's own shape (or the one given in its place), by its own object type and
  // responses, ignoring its owner actor. Single: the first blocking hit; multi: hits by distance
  // up to the first blocking one. No hit for a component that is destroyed or not in the scene.
  bool SweepComponentSingle(HitResult& hit, const ShapeComponent& component, const Vector3& start, const Vector3& end,
                            const Quaternion& rotation, const CollisionShape* shape = nullptr,
                            const TraceQueryParams& params = {}) const;
  bool SweepComponentMulti(std::vector<HitResult>& hits, const ShapeComponent& component, const Vector3& start,
                           const Vector3& end, const Quaternion& rotation, const TraceQueryParams& params = {}) const;
  // Whether the component's shape (or the one given) would be blocked standing there.
  bool ComponentOverlapBlocking(const ShapeComponent& component, const Vector3& location, const Quaternion& rotation,
                                const CollisionShape* shape = nullptr, const TraceQueryParams& params = {}) const;

  // --- Overlaps (components in the order they entered the scene; each once)
  bool OverlapMulti(std::vector<OverlapResult>& overlaps, const Vector3& location, const Quaternion& rotation,
                    int channel, const CollisionShape& shape, const TraceQueryParams& params = {}) const;
  bool OverlapBlocking(const Vector3& location, const Quaternion& rotation, int channel, const CollisionShape& shape,
                       const TraceQueryParams& params = {}) const;
  bool OverlapMultiByObjectType(std::vector<OverlapResult>& overlaps, const Vector3& location,
                                const Quaternion& rotation, const ObjectQueryParams& types,
                                const CollisionShape& shape, const TraceQueryParams& params = {}) const;
  // Actors with a shape overlapping or blocking the sphere on the channel, each once.
  void CollectActorsInRadius(std::vector<Actor*>& out, const Vector3& centre, float radius, int channel,
                             const TraceQueryParams& params = {}) const;
  // The broadphase alone: every live actor with a shape in the scene whose bounds meet the
  // sphere's bounding box, each once, in the order of the world's actor list (spawn order). No
  // shape or channel test: the caller tests what it needs; the answer grows with the actors near
  // the sphere, not with the scene.
  void CollectActorsNear(std::vector<Actor*>& out, const Vector3& centre, float radius) const;

  // Line traces that all stay inside one sphere (a sensor's scan of its sight range): the shapes
  // that block the channel for the params and whose bounds meet the sphere's box are gathered
  // once, so each trace tests those few rather than walking the scene's trees. For a segment
  // inside the sphere the answer is LineTraceSingle's. Valid while nothing in the scene moves
  // or changes (within the caller's loop).
  class BoundedTraces {
   public:
    bool LineTraceSingle(HitResult& hit, const Vector3& start, const Vector3& end) const;

   private:
    friend class PhysicsScene;
    std::vector<const btCollisionObject*> blockers_;  // the scene's own collision objects
  };
  // CollectActorsNear, gathering the sphere's blocking shapes into traces on the way (one walk
  // of the broadphase for both).
  void CollectActorsNear(std::vector<Actor*>& out, const Vector3& centre, float radius, BoundedTraces& traces,
                         int channel, const TraceQueryParams& params) const;

  // --- Actor switches
  // Off: the actor's shapes leave queries and their overlaps end. On again: they come back and
  // their overlaps are found anew.
  void SetActorCollisionEnabled(Actor& actor, bool enabled);
  bool IsActorCollisionEnabled(const Actor& actor) const override;

  // --- Volumes: the volume of highest priority that holds the point (earliest on ties), or null.
  PhysicsVolume* FindVolumeAt(const Vector3& point) const override;

  // --- Events: raises the queued overlap and hit events (the scene does it after each change).
  void DispatchPendingEvents();
  // Raises a hit on both shapes (the moving one and the one that stopped it).
  void QueueHitEvents(ShapeComponent& mover, const HitResult& hit, const Vector3& impulse = Vector3::Zero());

  // --- WorldCollisionInterface
  bool FindSpawnPlacement(World& world, Actor& actor, Transform& placement, bool adjust) override;
  bool SweepComponent(PlacedComponent& component, const Vector3& start, const Vector3& end,
                      const Quaternion& rotation, HitResult& hit) override;
  // The first blocking hit on the visibility channel.
  bool TraceGround(const Vector3& start, const Vector3& end, const Actor* ignore, Vector3& hit) override;
  void OnComponentRegistered(PlacedComponent& component) override;
  void OnComponentUnregistered(PlacedComponent& component) override;
  void OnComponentMoved(PlacedComponent& component, bool teleport) override;
  void OnComponentShapeChanged(PlacedComponent& component) override;
  bool SweepShapeComponent(HitResult& hit, const ShapeComponent& component, const Vector3& start, const Vector3& end,
                           const Quaternion& rotation) const override {
    return SweepComponentSingle(hit, component, start, end, rotation);
  }
  bool IsShapeComponentBlockedAt(const ShapeComponent& component, const Vector3& location, const Quaternion& rotation,
                                 const CollisionShape* shape) const override {
    return ComponentOverlapBlocking(component, location, rotation, shape);
  }
  bool LineTraceIgnoringActor(HitResult& hit, const Vector3& start, const Vector3& end, int channel,
                              const Actor* ignored) const override {
    return LineTraceSingle(hit, start, end, channel, TraceQueryParams::Construct(NameValue(), ignored));
  }
  float GetKillHeight() const override { return killHeight; }

  // Shape components call these when their settings or size change.
  void RefreshComponent(ShapeComponent& component, bool reevaluateOverlaps) override;
  void RemoveComponent(ShapeComponent& component) override;
  // The current overlaps of a shape, in the order they began.
  void GetOverlapsOf(const ShapeComponent& component, std::vector<ShapeComponent*>& out) const override;
  size_t GetEntryCount() const;
  // How many shape pairs the overlap updates have tested so far (a figure for tests and
  // benchmarks: it grows with the pairs that may overlap, not with every pair of shapes).
  size_t GetOverlapPairTestCount() const;

 // The Bullet side (PhysicsScene.cpp); public only so the file's helpers can take it.
  struct Impl;

 private:
  World& world_;
  std::unique_ptr<Impl> impl_;
};
