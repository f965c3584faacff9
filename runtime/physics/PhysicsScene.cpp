#include "runtime/physics/PhysicsScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "runtime/object/Objects.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PhysicalMaterial.h"
#include "runtime/world/PhysicsVolume.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/World.h"

namespace {

// Ours: a shape counts as starting inside another when they overlap deeper than this; shallower
// contact is touching, which a move away from the surface may leave freely.
constexpr float kStartPenetrationTolerance = 0.05f;
// Ours: a sweep that starts overlapping a shape no deeper than this and moves out of it or along
// it is not stopped by it (a character pressed onto its floor); deeper, it starts inside and is
// reported so.
constexpr float kShallowPenetrationDepth = 1.0f;
// Ours: after this many shapes enter (and half as many as the scene held, so a level of many
// shapes rebuilds a few times, not once every few shapes), the broadphase trees are rebuilt
// before the next query.
constexpr size_t kEntriesBeforeOptimize = 64;

btVector3 ToBullet(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBullet(const btVector3& v) {
  return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
btTransform ToBullet(const Quaternion& q, const Vector3& location) {
  const Quaternion unit = q.Normalized();
  return btTransform(btQuaternion(unit.x, unit.y, unit.z, unit.w), ToBullet(location));
}

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// A direction queries may take: finite ends, not of zero length.
bool IsUsableSegment(const Vector3& start, const Vector3& end) {
  return IsFinite(start) && IsFinite(end) && (end - start).LengthSquared() > 1e-12f;
}

std::unique_ptr<btConvexShape> MakeBulletShape(const CollisionShape& shape) {
  switch (shape.kind) {
    case CollisionShapeKind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBullet(shape.halfExtent));
      // The margin lies inside the box; keep it small against thin boxes.
      const float smallest = std::min({shape.halfExtent.x, shape.halfExtent.y, shape.halfExtent.z});
      box->setMargin(std::min(0.04f, smallest * 0.2f));
      return box;
    }
    case CollisionShapeKind::Sphere:
      return std::make_unique<btSphereShape>(shape.radius);
    case CollisionShapeKind::Capsule:
    case CollisionShapeKind::CapsuleLike: {
      const float cylinder = 2.0f * (shape.halfHeight - shape.radius);
      if (cylinder <= 1e-4f) return std::make_unique<btSphereShape>(shape.radius);
      return std::make_unique<btCapsuleShapeZ>(shape.radius, cylinder);
    }
    case CollisionShapeKind::None:
      break;
  }
  return nullptr;
}

}  // namespace

// --- The scene's registry and its owner object -------------------------------------------------

namespace {

std::vector<std::pair<const World*, PhysicsScene*>>& SceneRegistry() {
  static std::vector<std::pair<const World*, PhysicsScene*>> registry;
  return registry;
}

void Unlist(const PhysicsScene* scene) {
  std::erase_if(SceneRegistry(), [scene](const auto& entry) { return entry.second == scene; });
}

}  // namespace

// Owns a world's scene: made under the world, so the world's teardown frees it.
class PhysicsSceneHolder : public ObjectBase {
  GW_CLASS(PhysicsSceneHolder, ObjectBase)

 public:
  std::unique_ptr<PhysicsScene> scene;

  void OnMarkedForDestruction() override {
    Super::OnMarkedForDestruction();
    if (!scene) return;
    Unlist(scene.get());
    World& world = scene->GetWorld();
    if (world.GetCollisionInterface() == scene.get()) world.SetCollisionInterface(nullptr);
  }
};

PhysicsScene& PhysicsScene::Install(World& world) {
  if (PhysicsScene* existing = Find(&world)) return *existing;
  auto* holder = CreateObject<PhysicsSceneHolder>(&world, NameValue("PhysicsScene"));
  holder->scene = std::make_unique<PhysicsScene>(world);
  SceneRegistry().emplace_back(&world, holder->scene.get());
  world.SetCollisionInterface(holder->scene.get());
  return *holder->scene;
}

PhysicsScene* PhysicsScene::Find(const World* world) {
  if (!world) return nullptr;
  for (const auto& [key, scene] : SceneRegistry())
    if (key == world) return scene;
  return nullptr;
}

// --- Entries and filters ------------------------------------------------------------------------

namespace {

struct Entry {
  // Where the entry stands in the scene's grid of nearby shapes (CandidateGrid below), first in
  // the entry so a query reads one line of each entry it meets: a copy of its tree bounds, the
  // last query that named it and its columns.
  btDbvtVolume gridBounds;
  mutable uint32_t mark = 0;
  bool gridded = false;
  bool huge = false;  // in the grid's list of shapes too large for its columns
  int32_t cellMinX = 0, cellMinY = 0, cellMaxX = -1, cellMaxY = -1;  // no columns
  // Copies of the component's object type and responses, next to the collision object, so the
  // filter of a query reads no further than the entry.
  CollisionResponseSet responses;
  uint8_t objectType = 0;
  // The registered component the entry stands for and its actor: the entry leaves the scene
  // when the component unregisters, at the latest in its destructor (and an actor's components
  // are freed before it), so the entry never outlives either. Read on every query's filter.
  ShapeComponent* component = nullptr;
  Actor* actor = nullptr;
  WeakObjectRef componentRef;  // made once: hit records copy them
  WeakObjectRef actorRef;
  uint64_t order = 0;  // entry sequence: the order of overlap lists and overlap results
  CollisionShape shape;
  std::unique_ptr<btConvexShape> bulletShape;
  btCollisionObject object;
  std::vector<Entry*> overlaps;  // in the order they began
  bool isVolume = false;
  bool counted = false;  // responses counted in the scene's overlap responders
};

bool HasOverlapResponse(const CollisionResponseSet& responses) {
  for (CollisionResponse response : responses.responses)
    if (response == CollisionResponse::Overlap) return true;
  return false;
}

const Entry* EntryOf(const btCollisionObject* object) { return static_cast<const Entry*>(object->getUserPointer()); }

enum class QueryKind : uint8_t { Channel, ObjectType, Component, Overlap };

// Decides what a query does with each shape it meets.
struct QueryFilter {
  QueryKind kind = QueryKind::Channel;
  int channel = 0;
  const ObjectQueryParams* types = nullptr;
  const CollisionResponseSet* querierResponses = nullptr;
  // Component queries: the querier's own object type and responses, and its actor.
  const ShapeComponent* self = nullptr;
  const Actor* selfActor = nullptr;
  std::vector<const Actor*> ignoredActors;
  std::vector<const PlacedComponent*> ignoredComponents;

  QueryFilter(QueryKind kind_, const TraceQueryParams& params) : kind(kind_), querierResponses(&params.responses) {
    for (const WeakObjectRef& ref : params.ignoredActors)
      if (const ObjectBase* object = ref.GetEvenIfDestroying()) ignoredActors.push_back(static_cast<const Actor*>(object));
    for (const WeakObjectRef& ref : params.ignoredComponents)
      if (const ObjectBase* object = ref.GetEvenIfDestroying())
        ignoredComponents.push_back(static_cast<const PlacedComponent*>(object));
  }

  CollisionResponse Respond(const Entry& entry) const {
    if (entry.actor && entry.actor == selfActor) return CollisionResponse::Ignore;
    if (!ignoredActors.empty() && std::find(ignoredActors.begin(), ignoredActors.end(), entry.actor) != ignoredActors.end())
      return CollisionResponse::Ignore;
    if (!ignoredComponents.empty() &&
        std::find(ignoredComponents.begin(), ignoredComponents.end(), entry.component) != ignoredComponents.end())
      return CollisionResponse::Ignore;
    const uint8_t otherType = entry.objectType;
    switch (kind) {
      case QueryKind::Channel:
        return CombineResponses(entry.responses.Get(channel), querierResponses->Get(otherType));
      case QueryKind::ObjectType:
        return types->Includes(otherType) ? CollisionResponse::Block : CollisionResponse::Ignore;
      case QueryKind::Component:
      case QueryKind::Overlap: {
        const CollisionResponse pair = CombineResponses(self->GetResponseToChannel(otherType),
                                                        entry.responses.Get(self->GetObjectType()));
        return CombineResponses(pair, querierResponses->Get(otherType));
      }
    }
    return CollisionResponse::Ignore;
  }
};

struct RawHit {
  const Entry* entry = nullptr;
  float fraction = 1.0f;
  btVector3 normal;
  btVector3 point;
  bool blocking = false;
};

// What a trace or a sweep keeps of the shapes it meets. Single: the nearest blocking hit.
// UpToBlock: every hit that is not ignored, marked blocking or not; nothing beyond the nearest
// blocking one can be part of the answer, so the query is cut there. All: every hit, uncut.
struct HitCollector {
  enum class Mode : uint8_t { Single, UpToBlock, All };

  const QueryFilter& filter;
  const Mode mode;
  RawHit best;
  std::vector<RawHit> hits;

  bool Wants(const btBroadphaseProxy* proxy) const {
    const CollisionResponse response = filter.Respond(*EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    return mode == Mode::Single ? response == CollisionResponse::Block : response != CollisionResponse::Ignore;
  }
  // Keeps the hit met at fraction; answers the fraction the query goes on up to.
  btScalar Keep(RawHit hit, btScalar fraction, btScalar closest) {
    if (mode == Mode::Single) {
      hit.blocking = true;
      if (best.entry && !(hit.fraction < best.fraction)) return closest;
      best = hit;
      return fraction;
    }
    hit.blocking = filter.Respond(*hit.entry) == CollisionResponse::Block;
    hits.push_back(hit);
    if (mode == Mode::UpToBlock && hit.blocking && fraction < closest) return fraction;
    return closest;
  }
};

btVector3 WorldNormal(const btCollisionObject& object, const btVector3& normal, bool normalInWorldSpace) {
  return normalInWorldSpace ? normal : object.getWorldTransform().getBasis() * normal;
}

struct RayCallback final : btCollisionWorld::RayResultCallback {
  HitCollector collector;

  RayCallback(const QueryFilter& filter, HitCollector::Mode mode) : collector{filter, mode, {}, {}} {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return collector.Wants(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const btCollisionObject* object = result.m_collisionObject;
    RawHit hit;
    hit.entry = EntryOf(object);
    hit.fraction = static_cast<float>(result.m_hitFraction);
    hit.normal = WorldNormal(*object, result.m_hitNormalLocal, normalInWorldSpace);
    m_closestHitFraction = collector.Keep(hit, result.m_hitFraction, m_closestHitFraction);
    return m_closestHitFraction;
  }
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  HitCollector collector;
  const btVector3 direction;
  // Shapes the sweep starts against and leaves (or moves along): none of them stops it. All
  // shapes are convex, so such a move never goes deeper into them.
  std::vector<const Entry*> leaving;

  SweepCallback(const QueryFilter& filter, HitCollector::Mode mode, const btVector3& direction_)
      : collector{filter, mode, {}, {}}, direction(direction_) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!leaving.empty() &&
        std::find(leaving.begin(), leaving.end(), EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject))) !=
            leaving.end())
      return false;
    return collector.Wants(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    const btCollisionObject* object = result.m_hitCollisionObject;
    RawHit hit;
    hit.entry = EntryOf(object);
    hit.fraction = static_cast<float>(result.m_hitFraction);
    hit.normal = WorldNormal(*object, result.m_hitNormalLocal, normalInWorldSpace);
    // A surface the shape moves away from or along does not stop it (touching contact at the
    // start of a slide along a wall, for one).
    if (hit.normal.dot(direction) >= 0) return m_closestHitFraction;
    hit.point = result.m_hitPointLocal;
    m_closestHitFraction = collector.Keep(hit, result.m_hitFraction, m_closestHitFraction);
    return m_closestHitFraction;
  }
};

// Collects the shapes a test object touches: per shape the deepest contact, with the direction
// that pushes the test object out.
struct ContactCallback final : btCollisionWorld::ContactResultCallback {
  struct Touch {
    const Entry* entry = nullptr;
    float depth = 0.0f;
    btVector3 push;
    btVector3 point;
    bool blocking = false;
  };
  const QueryFilter& filter;
  const btCollisionObject* self;
  const float minimumDepth;
  std::vector<Touch> touches;
  // Overlap sets: only shapes that would overlap (not block) and raise overlap events are worth
  // a shape test; the others are passed over at the broadphase.
  bool overlapsOnly = false;
  mutable size_t pairTests = 0;

  ContactCallback(const QueryFilter& filter_, const btCollisionObject* self_, float minimumDepth_)
      : filter(filter_), self(self_), minimumDepth(minimumDepth_) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (object == self) return false;
    const Entry& entry = *EntryOf(object);
    const CollisionResponse response = filter.Respond(entry);
    const bool wanted = overlapsOnly ? response == CollisionResponse::Overlap && entry.component->generateOverlapEvents
                                     : response != CollisionResponse::Ignore;
    if (wanted) ++pairTests;
    return wanted;
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                           const btCollisionObjectWrapper* wrapper1, int, int) override {
    const float depth = -static_cast<float>(point.getDistance());
    if (depth <= minimumDepth) return 0;
    const bool selfFirst = wrapper0->getCollisionObject() == self;
    const btCollisionObject* other = selfFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject();
    const Entry* entry = EntryOf(other);
    const btVector3 push = selfFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    const btVector3 at = selfFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
    for (Touch& touch : touches) {
      if (touch.entry != entry) continue;
      if (depth > touch.depth) {
        touch.depth = depth;
        touch.push = push;
        touch.point = at;
      }
      return 0;
    }
    touches.push_back({entry, depth, push, at, filter.Respond(*entry) == CollisionResponse::Block});
    return 0;
  }
};

}  // namespace

// --- Impl --------------------------------------------------------------------------------------

namespace {

// With no pair list kept, the tree need not look for the pairs of a shape as it enters or moves
// (that walk meets every shape it overlaps, so a pile of shapes would cost the square of its size).
struct DeferredPairsBroadphase final : btDbvtBroadphase {
  explicit DeferredPairsBroadphase(btOverlappingPairCache* pairs) : btDbvtBroadphase(pairs) { m_deferedcollide = true; }
};

// The scene's own index of nearby shapes, for sweeps and the nearby-actor queries: columns of a
// square grid over the ground plane, each listing the entries whose tree bounds (the broadphase
// leaf's, which hold the shape's bounds) reach into it, so a query asks the few columns its box
// covers and meets the shapes near it whatever the size of the scene (the tree's walk grows with
// its depth and reads a node from far in memory at every level). Shapes wider than kMaxCellsPerEntry columns are kept in one list every
// query reads; a query box wider than kMaxCellsPerQuery columns is left to the broadphase's walk.
// Either way the answer is the same set: the entries whose leaf bounds meet the box.
class CandidateGrid {
 public:
  // Ours: characters and props are a few hundred units across, their moves a few units a frame.
  static constexpr float kCellSize = 512.0f;
  static constexpr int64_t kMaxCellsPerEntry = 4096;
  static constexpr int64_t kMaxCellsPerQuery = 64;

  // Places the entry by its leaf's bounds now (after it entered the tree or moved in it).
  void Update(Entry& entry) {
    const btDbvtVolume& volume = LeafVolume(entry);
    entry.gridBounds = volume;
    int32_t minX, minY, maxX, maxY;
    if (!CellRange(volume.Mins(), volume.Maxs(), minX, minY, maxX, maxY)) {
      if (entry.gridded && entry.huge) return;
      Remove(entry);
      entry.gridded = true;
      entry.huge = true;
      huge_.push_back(&entry);
      return;
    }
    if (entry.gridded && !entry.huge && minX == entry.cellMinX && minY == entry.cellMinY && maxX == entry.cellMaxX &&
        maxY == entry.cellMaxY)
      return;
    Remove(entry);
    entry.gridded = true;
    entry.huge = false;
    entry.cellMinX = minX;
    entry.cellMinY = minY;
    entry.cellMaxX = maxX;
    entry.cellMaxY = maxY;
    for (int32_t y = minY; y <= maxY; ++y)
      for (int32_t x = minX; x <= maxX; ++x) cells_[Key(x, y)].push_back(&entry);
  }

  void Remove(Entry& entry) {
    if (!entry.gridded) return;
    entry.gridded = false;
    if (entry.huge) {
      std::erase(huge_, &entry);
      return;
    }
    for (int32_t y = entry.cellMinY; y <= entry.cellMaxY; ++y) {
      for (int32_t x = entry.cellMinX; x <= entry.cellMaxX; ++x) {
        const auto it = cells_.find(Key(x, y));
        if (it == cells_.end()) continue;
        std::erase(it->second, &entry);
        if (it->second.empty()) cells_.erase(it);
      }
    }
  }

  // The collision objects of the entries whose leaf bounds meet the box, each once; false (and
  // nothing gathered) when the box is too wide for the grid.
  bool Gather(const btVector3& boxMin, const btVector3& boxMax, std::vector<btCollisionObject*>& out) {
    int32_t minX, minY, maxX, maxY;
    if (!CellRange(boxMin, boxMax, minX, minY, maxX, maxY)) return false;
    if ((static_cast<int64_t>(maxX) - minX + 1) * (static_cast<int64_t>(maxY) - minY + 1) > kMaxCellsPerQuery)
      return false;
    if (++query_ == 0) {  // the marks wrapped: none may look named by this query
      for (auto& [key, list] : cells_)
        for (Entry* entry : list) entry->mark = 0;
      for (Entry* entry : huge_) entry->mark = 0;
      query_ = 1;
    }
    const btDbvtVolume box = btDbvtVolume::FromMM(boxMin, boxMax);
    const auto consider = [&](Entry* entry) {
      if (entry->mark == query_) return;
      entry->mark = query_;
      if (Intersect(entry->gridBounds, box)) out.push_back(&entry->object);
    };
    for (Entry* entry : huge_) consider(entry);
    for (int32_t y = minY; y <= maxY; ++y) {
      for (int32_t x = minX; x <= maxX; ++x) {
        const auto it = cells_.find(Key(x, y));
        if (it == cells_.end()) continue;
        for (Entry* entry : it->second) consider(entry);
      }
    }
    return true;
  }

 private:
  static const btDbvtVolume& LeafVolume(const Entry& entry) {
    return static_cast<const btDbvtProxy*>(entry.object.getBroadphaseHandle())->leaf->volume;
  }
  static uint64_t Key(int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
  }
  // The columns a box covers; false when they are too many for one entry (or out of range).
  static bool CellRange(const btVector3& boxMin, const btVector3& boxMax, int32_t& minX, int32_t& minY,
                        int32_t& maxX, int32_t& maxY) {
    constexpr double kLimit = 1.0e9;
    const double lowX = std::floor(boxMin.x() / kCellSize), lowY = std::floor(boxMin.y() / kCellSize);
    const double highX = std::floor(boxMax.x() / kCellSize), highY = std::floor(boxMax.y() / kCellSize);
    if (!(lowX >= -kLimit && lowY >= -kLimit && highX <= kLimit && highY <= kLimit)) return false;
    if ((highX - lowX + 1.0) * (highY - lowY + 1.0) > static_cast<double>(kMaxCellsPerEntry)) return false;
    minX = static_cast<int32_t>(lowX);
    minY = static_cast<int32_t>(lowY);
    maxX = static_cast<int32_t>(highX);
    maxY = static_cast<int32_t>(highY);
    return true;
  }

  std::unordered_map<uint64_t, std::vector<Entry*>> cells_;
  std::vector<Entry*> huge_;
  uint32_t query_ = 0;
};

}  // namespace

struct PhysicsScene::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  // Queries never read the broadphase's pair list, so it keeps none.
  btNullPairCache noPairs;
  DeferredPairsBroadphase broadphase{&noPairs};
  btCollisionWorld bullet{&dispatcher, &broadphase, &configuration};
  std::unordered_map<const ShapeComponent*, std::unique_ptr<Entry>> entries;
  std::vector<Entry*> volumes;
  std::vector<WeakObjectRef> collisionOffActors;
  uint64_t nextOrder = 1;
  size_t addedSinceOptimize = 0;
  CandidateGrid candidateGrid;
  // Per object type: how many entries answer it with Overlap. A shape with no Overlap response of
  // its own whose type nobody overlaps can be in no overlap, so its overlap update asks nothing.
  std::array<uint32_t, CollisionChannel_Count> overlapResponders{};
  size_t overlapPairTests = 0;

  enum class EventKind : uint8_t { Begin, End, Hit };
  struct PendingEvent {
    EventKind kind;
    WeakObjectRef self;
    WeakObjectRef otherActor;
    WeakObjectRef otherComponent;
    HitResult hit;
    Vector3 impulse;
  };
  std::vector<PendingEvent> events;
  bool dispatching = false;

  // The broadphase's bounds query (every entry whose tree bounds meet the box), answered from the
  // candidate grid when the box is small enough for it.
  void AabbQuery(const btVector3& boxMin, const btVector3& boxMax, btBroadphaseAabbCallback& callback) {
    std::vector<btCollisionObject*> near;
    if (!candidateGrid.Gather(boxMin, boxMax, near)) {
      broadphase.aabbTest(boxMin, boxMax, callback);
      return;
    }
    for (btCollisionObject* object : near) callback.process(object->getBroadphaseHandle());
  }

  Entry* EntryFor(const ShapeComponent& component) const {
    const auto it = entries.find(&component);
    return it == entries.end() ? nullptr : it->second.get();
  }

  // Before a query: a tree that grew a lot is rebuilt, so queries stay fast on large levels.
  void PrepareForQuery() {
    if (addedSinceOptimize < std::max(kEntriesBeforeOptimize, entries.size() / 2)) return;
    broadphase.optimize();
    addedSinceOptimize = 0;
  }

  void QueueOverlapEvent(EventKind kind, Entry& self, Entry& other) {
    if (!self.component->generateOverlapEvents && kind == EventKind::Begin) return;
    PendingEvent event{kind, WeakObjectRef(self.component), WeakObjectRef(other.actor), WeakObjectRef(other.component),
                       HitResult(), Vector3::Zero()};
    events.push_back(std::move(event));
  }

  void EndOverlap(Entry& a, Entry& b) {
    std::erase(a.overlaps, &b);
    std::erase(b.overlaps, &a);
    QueueOverlapEvent(EventKind::End, a, b);
    QueueOverlapEvent(EventKind::End, b, a);
  }

  void BeginOverlap(Entry& a, Entry& b) {
    a.overlaps.push_back(&b);
    b.overlaps.push_back(&a);
    QueueOverlapEvent(EventKind::Begin, a, b);
    QueueOverlapEvent(EventKind::Begin, b, a);
  }

  void CountResponses(Entry& entry, bool add) {
    if (entry.counted == add) return;
    entry.counted = add;
    for (size_t type = 0; type < overlapResponders.size(); ++type)
      if (entry.responses.responses[type] == CollisionResponse::Overlap) overlapResponders[type] += add ? 1u : ~0u;
  }

  bool CanOverlapAnything(const Entry& entry) const {
    return HasOverlapResponse(entry.responses) ||
           (entry.objectType < overlapResponders.size() && overlapResponders[entry.objectType] > 0);
  }

  void UpdateOverlaps(Entry& entry) {
    if (entry.overlaps.empty() && !CanOverlapAnything(entry)) return;
    std::vector<Entry*> now;
    if (entry.component->generateOverlapEvents) {
      TraceQueryParams params;
      QueryFilter filter(QueryKind::Overlap, params);
      filter.self = entry.component;
      filter.selfActor = entry.actor;
      ContactCallback callback(filter, &entry.object, 0.0f);
      callback.overlapsOnly = true;
      PrepareForQuery();
      bullet.contactTest(&entry.object, callback);
      overlapPairTests += callback.pairTests;
      for (const ContactCallback::Touch& touch : callback.touches) {
        Entry* other = const_cast<Entry*>(touch.entry);
        if (!touch.blocking && other->component->generateOverlapEvents) now.push_back(other);
      }
      std::sort(now.begin(), now.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
    }
    const std::vector<Entry*> before = entry.overlaps;
    for (Entry* old : before)
      if (std::find(now.begin(), now.end(), old) == now.end()) EndOverlap(entry, *old);
    for (Entry* fresh : now)
      if (std::find(before.begin(), before.end(), fresh) == before.end()) BeginOverlap(entry, *fresh);
  }

  void Place(Entry& entry) {
    entry.object.setWorldTransform(ToBullet(entry.component->GetWorldQuaternion(), entry.component->GetWorldLocation()));
    bullet.updateSingleAabb(&entry.object);
    candidateGrid.Update(entry);
  }

  void Remove(ShapeComponent& component) {
    const auto it = entries.find(&component);
    if (it == entries.end()) return;
    Entry& entry = *it->second;
    const std::vector<Entry*> overlaps = entry.overlaps;
    for (Entry* other : overlaps) EndOverlap(entry, *other);
    candidateGrid.Remove(entry);
    bullet.removeCollisionObject(&entry.object);
    std::erase(volumes, &entry);
    CountResponses(entry, false);
    component.scene_ = nullptr;
    entries.erase(it);
  }
};

PhysicsScene::PhysicsScene(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

PhysicsScene::~PhysicsScene() {
  Unlist(this);
  for (auto& [component, entry] : impl_->entries) {
    impl_->bullet.removeCollisionObject(&entry->object);
    entry->component->scene_ = nullptr;
  }
  impl_->entries.clear();
}

btCollisionWorld& PhysicsScene::GetBulletWorld() const { return impl_->bullet; }
size_t PhysicsScene::GetEntryCount() const { return impl_->entries.size(); }
size_t PhysicsScene::GetOverlapPairTestCount() const { return impl_->overlapPairTests; }

// --- Keeping the scene in step ----------------------------------------------------------------

namespace {

// Bullet's trees cannot hold a non-finite box: a shape placed there leaves the scene until it
// is placed somewhere real again.
bool IsPlacedFinitely(const ShapeComponent& component) {
  return IsFinite(component.GetWorldLocation()) && IsFinite(component.GetWorldQuaternion()) &&
         IsFinite(component.GetWorldScale());
}

}  // namespace

void PhysicsScene::RefreshComponent(ShapeComponent& component, bool reevaluateOverlaps) {
  if (!component.TakesPartInQueries() || !IsPlacedFinitely(component)) {
    RemoveComponent(component);
    return;
  }
  Impl& impl = *impl_;
  Entry* entry = impl.EntryFor(component);
  const CollisionShape shape = component.GetCollisionShape();
  if (!entry) {
    auto made = std::make_unique<Entry>();
    entry = made.get();
    entry->component = &component;
    entry->actor = component.GetOwnerActor();
    entry->componentRef.Set(&component);
    entry->actorRef.Set(entry->actor);
    entry->order = impl.nextOrder++;
    entry->isVolume = entry->actor && entry->actor->IsA<PhysicsVolume>();
    entry->object.setUserPointer(entry);
    impl.entries.emplace(&component, std::move(made));
    if (entry->isVolume) impl.volumes.push_back(entry);
    component.scene_ = this;
  } else if (!(entry->shape == shape)) {
    impl.candidateGrid.Remove(*entry);
    impl.bullet.removeCollisionObject(&entry->object);
    entry->bulletShape.reset();
  }
  impl.CountResponses(*entry, false);
  entry->responses = component.GetResponses();
  entry->objectType = component.GetObjectType();
  impl.CountResponses(*entry, true);
  if (!entry->bulletShape) {
    entry->shape = shape;
    entry->bulletShape = MakeBulletShape(shape);
    entry->object.setCollisionShape(entry->bulletShape.get());
    entry->object.setWorldTransform(ToBullet(component.GetWorldQuaternion(), component.GetWorldLocation()));
    impl.bullet.addCollisionObject(&entry->object);
    impl.candidateGrid.Update(*entry);
    ++impl.addedSinceOptimize;
  } else {
    impl.Place(*entry);
  }
  if (reevaluateOverlaps) impl.UpdateOverlaps(*entry);
  DispatchPendingEvents();
}

void PhysicsScene::RemoveComponent(ShapeComponent& component) {
  impl_->Remove(component);
  DispatchPendingEvents();
}

void PhysicsScene::OnComponentRegistered(PlacedComponent& component) {
  if (auto* shape = CastObject<ShapeComponent>(&component)) RefreshComponent(*shape, true);
}

void PhysicsScene::OnComponentUnregistered(PlacedComponent& component) {
  if (auto* shape = CastObject<ShapeComponent>(&component)) RemoveComponent(*shape);
}

void PhysicsScene::OnComponentShapeChanged(PlacedComponent& component) {
  if (auto* shape = CastObject<ShapeComponent>(&component)) RefreshComponent(*shape, true);
}

void PhysicsScene::OnComponentMoved(PlacedComponent& component, bool teleport) {
  (void)teleport;  // teleports and moves raise the same overlap changes
  auto* shape = CastObject<ShapeComponent>(&component);
  if (!shape) return;
  Entry* entry = impl_->EntryFor(*shape);
  if (!entry || !(entry->shape == shape->GetCollisionShape()) || !IsPlacedFinitely(*shape)) {
    RefreshComponent(*shape, true);  // the scale changed the shape, or it may take part now
    return;
  }
  impl_->Place(*entry);
  impl_->UpdateOverlaps(*entry);
  DispatchPendingEvents();
}

void PhysicsScene::GetOverlapsOf(const ShapeComponent& component, std::vector<ShapeComponent*>& out) const {
  out.clear();
  if (const Entry* entry = impl_->EntryFor(component))
    for (const Entry* other : entry->overlaps) out.push_back(other->component);
}

void PhysicsScene::SetActorCollisionEnabled(Actor& actor, bool enabled) {
  auto& off = impl_->collisionOffActors;
  std::erase_if(off, [&actor](const WeakObjectRef& ref) { return ref.IsStale(true) || ref.GetEvenIfDestroying() == &actor; });
  if (!enabled) off.emplace_back(&actor);
  std::vector<ShapeComponent*> shapes;
  actor.CollectComponentsOfClass(shapes);
  for (ShapeComponent* shape : shapes)
    if (shape->IsRegistered()) RefreshComponent(*shape, true);
}

bool PhysicsScene::IsActorCollisionEnabled(const Actor& actor) const {
  for (const WeakObjectRef& ref : impl_->collisionOffActors)
    if (ref.GetEvenIfDestroying() == &actor) return false;
  return true;
}

PhysicsVolume* PhysicsScene::FindVolumeAt(const Vector3& point) const {
  PhysicsVolume* best = nullptr;
  for (const Entry* entry : impl_->volumes) {
    auto* volume = static_cast<PhysicsVolume*>(entry->actor);
    if (volume->IsPendingKill() || !volume->EncompassesPoint(point)) continue;
    if (!best || volume->priority > best->priority) best = volume;
  }
  return best;
}

// --- Events -------------------------------------------------------------------------------------

void PhysicsScene::QueueHitEvents(ShapeComponent& mover, const HitResult& hit, const Vector3& impulse) {
  auto* other = hit.component.GetAs<ShapeComponent>();
  if (mover.generateHitEvents) {
    impl_->events.push_back({Impl::EventKind::Hit, WeakObjectRef(&mover), hit.actor, hit.component, hit, impulse});
  }
  if (other && other->generateHitEvents) {
    HitResult turned = hit;
    turned.normal = -hit.normal;
    turned.impactNormal = -hit.impactNormal;
    turned.actor.Set(mover.GetOwnerActor());
    turned.component.Set(&mover);
    impl_->events.push_back({Impl::EventKind::Hit, WeakObjectRef(other), WeakObjectRef(mover.GetOwnerActor()),
                             WeakObjectRef(&mover), turned, -impulse});
  }
}

void PhysicsScene::DispatchPendingEvents() {
  Impl& impl = *impl_;
  if (impl.dispatching) return;  // the outer dispatch takes the events raised by handlers
  impl.dispatching = true;
  for (size_t i = 0; i < impl.events.size(); ++i) {
    const Impl::PendingEvent event = impl.events[i];  // handlers may add events
    auto* self = event.self.GetAs<ShapeComponent>();
    if (!self) continue;  // gone (or going) since the event was raised
    // The other side of an end may be on its way out: that is often why the overlap ended.
    const bool ending = event.kind == Impl::EventKind::End;
    auto* otherActor = static_cast<Actor*>(ending ? event.otherActor.GetEvenIfDestroying() : event.otherActor.Get());
    auto* otherComponent =
        static_cast<ShapeComponent*>(ending ? event.otherComponent.GetEvenIfDestroying() : event.otherComponent.Get());
    switch (event.kind) {
      case Impl::EventKind::Begin:
        if (otherComponent) self->onBeginOverlap.Broadcast(self, otherActor, otherComponent);
        break;
      case Impl::EventKind::End:
        self->onEndOverlap.Broadcast(self, otherActor, otherComponent);
        break;
      case Impl::EventKind::Hit:
        self->onHit.Broadcast(self, otherActor, otherComponent, event.impulse, event.hit);
        break;
    }
  }
  impl.events.clear();
  impl.dispatching = false;
}

// --- Hit records --------------------------------------------------------------------------------

namespace {

// The face of a box the impact point lies on and its texture coordinate. Each face is laid out
// on its own over the whole 0..1 square: u runs along the first of the other two axes (x before
// y before z), v against the second, so that on a side face v grows downward as texture rows do.
void FillFaceInfo(HitResult& hit, const ShapeComponent& component) {
  const BoxVolume* box = component.IsA<BoxVolume>() ? static_cast<const BoxVolume*>(&component) : nullptr;
  if (!box) return;
  const Vector3 extent = box->boxExtent;
  if (extent.x <= 0.0f || extent.y <= 0.0f || extent.z <= 0.0f) return;
  const Vector3 local = component.GetWorldTransform().InverseTransformPosition(hit.impactPoint);
  const float rel[3] = {local.x / extent.x, local.y / extent.y, local.z / extent.z};
  int axis = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(rel[i]) > std::fabs(rel[axis])) axis = i;
  const int a = axis == 0 ? 1 : 0, b = axis == 2 ? 1 : 2;
  auto unit = [](float r) { return std::clamp((r + 1.0f) * 0.5f, 0.0f, 1.0f); };
  hit.faceIndex = axis * 2 + (rel[axis] < 0.0f ? 1 : 0);
  hit.texU = unit(rel[a]);
  hit.texV = 1.0f - unit(rel[b]);
  hit.hasTexCoord = true;
}

HitResult NoHit(const Vector3& start, const Vector3& end) {
  HitResult hit;
  hit.traceStart = start;
  hit.traceEnd = end;
  hit.location = end;
  hit.time = 1.0f;
  hit.distance = (end - start).Length();
  return hit;
}

void FillHit(HitResult& hit, const RawHit& raw, const Vector3& start, const Vector3& end, bool isRay,
             const TraceQueryParams& params) {
  hit = NoHit(start, end);
  hit.blockingHit = raw.blocking;
  hit.time = raw.fraction;
  hit.location = Vector3::Lerp(start, end, raw.fraction);
  hit.distance = (hit.location - start).Length();
  hit.impactNormal = FromBullet(raw.normal).GetSafeNormal();
  hit.normal = hit.impactNormal;
  hit.impactPoint = isRay ? hit.location : FromBullet(raw.point);
  hit.actor = raw.entry->actorRef;
  hit.component = raw.entry->componentRef;
  if (params.returnPhysicalMaterial)
    hit.physicalMaterial.Set(raw.entry->component->GetPhysicalMaterial());
  if (params.returnFaceInfo && raw.entry->component) FillFaceInfo(hit, *raw.entry->component);
}

// Sorts raw hits by distance (scene order on ties) and keeps those up to the first blocking one.
void OrderHits(std::vector<RawHit>& hits, bool stopAtBlock) {
  std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    if (a.blocking != b.blocking) return !a.blocking;  // overlaps at the same spot first
    return a.entry->order < b.entry->order;
  });
  if (!stopAtBlock) return;
  for (size_t i = 0; i < hits.size(); ++i) {
    if (hits[i].blocking) {
      hits.resize(i + 1);
      return;
    }
  }
}

// The collected hits as the query's answer: the nearest blocking one for a single query (false
// when there is none); else every kept hit by distance, true when one of them blocks.
bool AnswerHits(HitCollector& collector, std::vector<HitResult>* multiOut, HitResult* singleOut, const Vector3& start,
                const Vector3& end, bool isRay, const TraceQueryParams& params) {
  if (singleOut) {
    if (!collector.best.entry) return false;
    FillHit(*singleOut, collector.best, start, end, isRay, params);
    return true;
  }
  OrderHits(collector.hits, collector.mode == HitCollector::Mode::UpToBlock);
  bool blocked = false;
  for (const RawHit& raw : collector.hits) {
    HitResult hit;
    FillHit(hit, raw, start, end, isRay, params);
    blocked = blocked || hit.blockingHit;
    multiOut->push_back(hit);
  }
  return blocked;
}

}  // namespace

// --- Line traces --------------------------------------------------------------------------------

namespace {

// A multi trace keeps hits up to the nearest blocking one unless every hit is asked for.
bool RunRayTrace(PhysicsScene::Impl& impl, std::vector<HitResult>* multiOut, HitResult* singleOut, const Vector3& start,
                 const Vector3& end, const QueryFilter& filter, const TraceQueryParams& params,
                 HitCollector::Mode multiMode = HitCollector::Mode::UpToBlock) {
  if (singleOut) *singleOut = NoHit(start, end);
  if (multiOut) multiOut->clear();
  if (!IsUsableSegment(start, end)) return false;
  impl.PrepareForQuery();
  RayCallback callback(filter, multiOut ? multiMode : HitCollector::Mode::Single);
  impl.bullet.rayTest(ToBullet(start), ToBullet(end), callback);
  return AnswerHits(callback.collector, multiOut, singleOut, start, end, true, params);
}

}  // namespace

bool PhysicsScene::LineTraceSingle(HitResult& hit, const Vector3& start, const Vector3& end, int channel,
                                   const TraceQueryParams& params) const {
  QueryFilter filter(QueryKind::Channel, params);
  filter.channel = channel;
  return RunRayTrace(*impl_, nullptr, &hit, start, end, filter, params);
}

bool PhysicsScene::LineTraceMulti(std::vector<HitResult>& hits, const Vector3& start, const Vector3& end, int channel,
                                  const TraceQueryParams& params) const {
  QueryFilter filter(QueryKind::Channel, params);
  filter.channel = channel;
  return RunRayTrace(*impl_, &hits, nullptr, start, end, filter, params);
}

bool PhysicsScene::LineTraceSingleByObjectType(HitResult& hit, const Vector3& start, const Vector3& end,
                                               const ObjectQueryParams& types, const TraceQueryParams& params) const {
  QueryFilter filter(QueryKind::ObjectType, params);
  filter.types = &types;
  return RunRayTrace(*impl_, nullptr, &hit, start, end, filter, params);
}

bool PhysicsScene::LineTraceMultiByObjectType(std::vector<HitResult>& hits, const Vector3& start, const Vector3& end,
                                              const ObjectQueryParams& types, const TraceQueryParams& params) const {
  QueryFilter filter(QueryKind::ObjectType, params);
  filter.types = &types;
  // Every shape of the types is a hit (each blocks): the ray must not stop at the first one.
  return RunRayTrace(*impl_, &hits, nullptr, start, end, filter, params, HitCollector::Mode::All);
}

// --- Sweeps -------------------------------------------------------------------------------------

namespace {

// The shapes a test shape at the pose overlaps deeper than minimumDepth.
std::vector<ContactCallback::Touch> TouchesAt(PhysicsScene::Impl& impl, const btConvexShape& shape,
                                              const btTransform& pose, const QueryFilter& filter, float minimumDepth) {
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
  probe.setWorldTransform(pose);
  ContactCallback callback(filter, &probe, minimumDepth);
  impl.bullet.contactTest(&probe, callback);
  std::sort(callback.touches.begin(), callback.touches.end(),
            [](const auto& a, const auto& b) { return a.entry->order < b.entry->order; });
  return callback.touches;
}

// The shapes whose bounds the box of a whole sweep meets, in entry order: one ask of the candidate
// grid (or, for a long sweep, one walk of the broadphase) names every shape either step of a sweep
// (the start's contacts, then the cast) can meet, so the work of each grows with the shapes near
// the path, not with the scene.
struct SweepCandidates final : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*> objects;
  btVector3 castMin, castMax;  // the cast shape's bounds about its centre
  btDbvtVolume startBounds;    // the cast shape's bounds where it starts

  SweepCandidates(PhysicsScene::Impl& impl, const btConvexShape& cast, const btTransform& from, const btTransform& to);
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

SweepCandidates::SweepCandidates(PhysicsScene::Impl& impl, const btConvexShape& cast, const btTransform& from,
                                 const btTransform& to) {
  btTransform turned;
  turned.setIdentity();
  turned.setBasis(from.getBasis());
  cast.getAabb(turned, castMin, castMax);
  btVector3 startMin, startMax, endMin, endMax;
  cast.getAabb(from, startMin, startMax);
  cast.getAabb(to, endMin, endMax);
  startBounds = btDbvtVolume::FromMM(startMin, startMax);
  endMin.setMin(startMin);
  endMax.setMax(startMax);
  if (!impl.candidateGrid.Gather(endMin, endMax, objects)) impl.broadphase.aabbTest(endMin, endMax, *this);
  std::sort(objects.begin(), objects.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return EntryOf(a)->order < EntryOf(b)->order;
  });
}

// TouchesAt for the cast shape where the sweep starts, among the candidates: those whose tree
// bounds meet its bounds, as the broadphase's own walk would pick them.
std::vector<ContactCallback::Touch> TouchesAtStart(PhysicsScene::Impl& impl, const SweepCandidates& candidates,
                                                   const btConvexShape& shape, const btTransform& pose,
                                                   const QueryFilter& filter, float minimumDepth) {
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
  probe.setWorldTransform(pose);
  ContactCallback callback(filter, &probe, minimumDepth);
  for (btCollisionObject* object : candidates.objects) {
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (!Intersect(static_cast<const btDbvtProxy*>(proxy)->leaf->volume, candidates.startBounds)) continue;
    if (!callback.needsCollision(proxy)) continue;
    impl.bullet.contactPairTest(&probe, object, callback);
  }
  std::sort(callback.touches.begin(), callback.touches.end(),
            [](const auto& a, const auto& b) { return a.entry->order < b.entry->order; });
  return callback.touches;
}

// Ours: how far past a shape's own bounds a sweep still tests it (Bullet's bounds already hold the
// shape's margin; this only guards against rounding).
constexpr float kSweepCandidateSlack = 0.1f;

// The cast shape swept from one pose to the other (same rotation) against the candidates: a
// segment test against each one's bounds grown by the cast shape's keeps those the path reaches,
// and each of them gets the library's own shape cast, in entry order, so of hits at the same
// distance the earlier entry is the one kept.
void SweepAmong(const SweepCandidates& candidates, const btConvexShape& cast, const btTransform& from,
                const btTransform& to, SweepCallback& callback) {
  const btVector3 origin = from.getOrigin();
  const btVector3 target = to.getOrigin();
  const btVector3 slack(kSweepCandidateSlack, kSweepCandidateSlack, kSweepCandidateSlack);
  const btVector3 grownMin = candidates.castMin - slack;
  const btVector3 grownMax = candidates.castMax + slack;
  for (btCollisionObject* object : candidates.objects) {
    if (callback.m_closestHitFraction == btScalar(0)) break;  // nothing can come nearer
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    btScalar enter = 1.0f;
    btVector3 normal;
    if (!btRayAabb(origin, target, proxy->m_aabbMin + grownMin, proxy->m_aabbMax + grownMax, enter, normal)) continue;
    if (!callback.needsCollision(proxy)) continue;
    btCollisionWorld::objectQuerySingle(&cast, from, to, object, object->getCollisionShape(),
                                        object->getWorldTransform(), callback, 0.0f);
  }
}

bool RunSweep(PhysicsScene::Impl& impl, std::vector<HitResult>* multiOut, HitResult* singleOut, const Vector3& start,
              const Vector3& end, const Quaternion& rotation, const CollisionShape& shape, const QueryFilter& filter,
              const TraceQueryParams& params) {
  if (singleOut) *singleOut = NoHit(start, end);
  if (multiOut) multiOut->clear();
  if (!IsUsableSegment(start, end) || !IsFinite(rotation) || !shape.IsUsable()) return false;
  impl.PrepareForQuery();
  const std::unique_ptr<btConvexShape> cast = MakeBulletShape(shape);
  const btTransform from = ToBullet(rotation, start);
  const btTransform to = ToBullet(rotation, end);

  const btVector3 direction = ToBullet(end - start);
  SweepCallback callback(filter, multiOut ? HitCollector::Mode::UpToBlock : HitCollector::Mode::Single, direction);
  // Touching or barely inside a shape and moving out of it or along it: that shape does not stop
  // the move (the contact's normal is a little off true, so along allows the move to sink no
  // deeper than the touching tolerance). Starting inside a blocking shape any other way stops the
  // sweep where it stands.
  const SweepCandidates candidates(impl, *cast, from, to);
  for (const ContactCallback::Touch& touch :
       TouchesAtStart(impl, candidates, *cast, from, filter, -kStartPenetrationTolerance)) {
    if (!touch.blocking) continue;
    if (touch.depth <= kShallowPenetrationDepth &&
        touch.push.normalized().dot(direction) >= -kStartPenetrationTolerance) {
      callback.leaving.push_back(touch.entry);
      continue;
    }
    // Touching, moving in: the sweep itself stops at once.
    if (touch.depth <= kStartPenetrationTolerance) continue;
    RawHit raw{touch.entry, 0.0f, touch.push, touch.point, true};
    HitResult hit;
    FillHit(hit, raw, start, end, false, params);
    hit.startPenetrating = true;
    hit.penetrationDepth = touch.depth;
    if (singleOut) *singleOut = hit;
    if (multiOut) multiOut->push_back(hit);
    return true;
  }

  SweepAmong(candidates, *cast, from, to, callback);
  return AnswerHits(callback.collector, multiOut, singleOut, start, end, false, params);
}

QueryFilter ComponentFilter(const ShapeComponent& component, const TraceQueryParams& params) {
  QueryFilter filter(QueryKind::Component, params);
  filter.self = &component;
  filter.selfActor = component.GetOwnerActor();
  return filter;
}

// Queries on behalf of a component need it alive and in this scene.
bool CanQueryFor(const PhysicsScene& scene, const ShapeComponent& component) {
  return IsObjectUsable(&component) && component.IsRegistered() &&
         PhysicsScene::Find(component.GetWorld()) == &scene;
}

}  // namespace

bool PhysicsScene::SweepSingle(HitResult& hit, const Vector3& start, const Vector3& end, const Quaternion& rotation,
                               int channel, const CollisionShape& shape, const TraceQueryParams& params) const {
  QueryFilter filter(QueryKind::Channel, params);
  filter.channel = channel;
  return RunSweep(*impl_, nullptr, &hit, start, end, rotation, shape, filter, params);
}

bool PhysicsScene::SweepMulti(std::vector<HitResult>& hits, const Vector3& start, const Vector3& end,
                              const Quaternion& rotation, int channel, const CollisionShape& shape,
                              const TraceQueryParams& params) const {
  QueryFilter filter(QueryKind::Channel, params);
  filter.channel = channel;
  return RunSweep(*impl_, &hits, nullptr, start, end, rotation, shape, filter, params);
}

bool PhysicsScene::SweepMultiByObjectType(std::vector<HitResult>& hits, const Vector3& start, const Vector3& end,
                                          const Quaternion& rotation, const ObjectQueryParams& types,
                                          const CollisionShape& shape, const TraceQueryParams& params) const {
  QueryFilter filter(QueryKind::ObjectType, params);
  filter.types = &types;
  return RunSweep(*impl_, &hits, nullptr, start, end, rotation, shape, filter, params);
}

bool PhysicsScene::SweepComponentSingle(HitResult& hit, const ShapeComponent& component, const Vector3& start,
                                        const Vector3& end, const Quaternion& rotation, const CollisionShape* shape,
                                        const TraceQueryParams& params) const {
  hit = NoHit(start, end);
  if (!CanQueryFor(*this, component)) return false;
  const QueryFilter filter = ComponentFilter(component, params);
  const CollisionShape used = shape ? *shape : component.GetCollisionShape();
  return RunSweep(*impl_, nullptr, &hit, start, end, rotation, used, filter, params);
}

bool PhysicsScene::SweepComponentMulti(std::vector<HitResult>& hits, const ShapeComponent& component,
                                       const Vector3& start, const Vector3& end, const Quaternion& rotation,
                                       const TraceQueryParams& params) const {
  hits.clear();
  if (!CanQueryFor(*this, component)) return false;
  const QueryFilter filter = ComponentFilter(component, params);
  return RunSweep(*impl_, &hits, nullptr, start, end, rotation, component.GetCollisionShape(), filter, params);
}

bool PhysicsScene::ComponentOverlapBlocking(const ShapeComponent& component, const Vector3& location,
                                            const Quaternion& rotation, const CollisionShape* shape,
                                            const TraceQueryParams& params) const {
  if (!CanQueryFor(*this, component) || !IsFinite(location) || !IsFinite(rotation)) return false;
  const CollisionShape used = shape ? *shape : component.GetCollisionShape();
  if (!used.IsUsable()) return false;
  const QueryFilter filter = ComponentFilter(component, params);
  const std::unique_ptr<btConvexShape> probe = MakeBulletShape(used);
  for (const ContactCallback::Touch& touch : TouchesAt(*impl_, *probe, ToBullet(rotation, location), filter,
                                                       kStartPenetrationTolerance))
    if (touch.blocking) return true;
  return false;
}

bool PhysicsScene::TraceGround(const Vector3& start, const Vector3& end, const Actor* ignore, Vector3& hit) {
  HitResult found;
  if (!LineTraceSingle(found, start, end, CollisionChannel_Visibility, TraceQueryParams::Construct(NameValue(), ignore)))
    return false;
  hit = found.location;
  return true;
}

bool PhysicsScene::SweepComponent(PlacedComponent& component, const Vector3& start, const Vector3& end,
                                  const Quaternion& rotation, HitResult& hit) {
  hit = NoHit(start, end);
  auto* shape = CastObject<ShapeComponent>(&component);
  if (!shape || !impl_->EntryFor(*shape)) return false;
  if (!SweepComponentSingle(hit, *shape, start, end, rotation)) return false;
  // Stop short of the surface (measured along its normal), so the next move starts free.
  const Vector3 delta = end - start;
  const float length = delta.Length();
  if (!hit.startPenetrating && length > 0.0f) {
    const float facing = std::fmax(std::fabs(Vector3::Dot(delta / length, hit.normal)), 0.1f);
    const float backOff = std::fmin(kSweepBackOff / facing, hit.distance);
    hit.distance -= backOff;
    hit.time = hit.distance / length;
    hit.location = start + delta * hit.time;
  } else {
    hit.location = start;
  }
  QueueHitEvents(*shape, hit);
  return true;
}

// --- Overlaps -----------------------------------------------------------------------------------

namespace {

bool RunOverlap(PhysicsScene::Impl& impl, std::vector<OverlapResult>& out, const Vector3& location,
                const Quaternion& rotation, const CollisionShape& shape, const QueryFilter& filter) {
  out.clear();
  if (!IsFinite(location) || !IsFinite(rotation) || !shape.IsUsable()) return false;
  impl.PrepareForQuery();
  const std::unique_ptr<btConvexShape> probe = MakeBulletShape(shape);
  bool blocking = false;
  for (const ContactCallback::Touch& touch : TouchesAt(impl, *probe, ToBullet(rotation, location), filter, 0.0f)) {
    out.push_back({touch.entry->actorRef, touch.entry->componentRef, touch.blocking});
    blocking = blocking || touch.blocking;
  }
  return blocking;
}

}  // namespace

bool PhysicsScene::OverlapMulti(std::vector<OverlapResult>& overlaps, const Vector3& location,
                                const Quaternion& rotation, int channel, const CollisionShape& shape,
                                const TraceQueryParams& params) const {
  QueryFilter filter(QueryKind::Channel, params);
  filter.channel = channel;
  return RunOverlap(*impl_, overlaps, location, rotation, shape, filter);
}

bool PhysicsScene::OverlapBlocking(const Vector3& location, const Quaternion& rotation, int channel,
                                   const CollisionShape& shape, const TraceQueryParams& params) const {
  std::vector<OverlapResult> overlaps;
  return OverlapMulti(overlaps, location, rotation, channel, shape, params);
}

bool PhysicsScene::OverlapMultiByObjectType(std::vector<OverlapResult>& overlaps, const Vector3& location,
                                            const Quaternion& rotation, const ObjectQueryParams& types,
                                            const CollisionShape& shape, const TraceQueryParams& params) const {
  QueryFilter filter(QueryKind::ObjectType, params);
  filter.types = &types;
  RunOverlap(*impl_, overlaps, location, rotation, shape, filter);
  return !overlaps.empty();
}

void PhysicsScene::CollectActorsInRadius(std::vector<Actor*>& out, const Vector3& centre, float radius, int channel,
                                         const TraceQueryParams& params) const {
  out.clear();
  std::vector<OverlapResult> overlaps;
  OverlapMulti(overlaps, centre, Quaternion::Identity(), channel, CollisionShape::MakeSphere(radius), params);
  for (const OverlapResult& overlap : overlaps) {
    auto* actor = overlap.actor.GetAs<Actor>();
    if (actor && std::find(out.begin(), out.end(), actor) == out.end()) out.push_back(actor);
  }
}

namespace {

struct BoundsCollector final : btBroadphaseAabbCallback {
  std::vector<Actor*>& out;
  // With a filter: the shapes it blocks on go to blockers as well.
  const QueryFilter* filter = nullptr;
  std::vector<const btCollisionObject*>* blockers = nullptr;
  explicit BoundsCollector(std::vector<Actor*>& out_) : out(out_) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Entry* entry = EntryOf(object);
    if (auto* actor = entry->actorRef.GetAs<Actor>()) out.push_back(actor);
    if (filter && filter->Respond(*entry) == CollisionResponse::Block) blockers->push_back(object);
    return true;
  }
};

void SortActorsNear(std::vector<Actor*>& out) {
  std::sort(out.begin(), out.end(), [](const Actor* a, const Actor* b) {
    if (a->GetWorldListIndex() != b->GetWorldListIndex()) return a->GetWorldListIndex() < b->GetWorldListIndex();
    return a->GetObjectTableIndex() < b->GetObjectTableIndex();
  });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Ours: how far past a shape's own bounds a bounded trace still tests it (Bullet's bounds already
// hold the shape's margin; this only guards against rounding).
constexpr float kBoundedTraceSlack = 0.1f;

}  // namespace

void PhysicsScene::CollectActorsNear(std::vector<Actor*>& out, const Vector3& centre, float radius) const {
  out.clear();
  if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) return;
  impl_->PrepareForQuery();
  const btVector3 middle = ToBullet(centre);
  const btVector3 reach(radius, radius, radius);
  BoundsCollector collector(out);
  impl_->AabbQuery(middle - reach, middle + reach, collector);
  SortActorsNear(out);
}

void PhysicsScene::CollectActorsNear(std::vector<Actor*>& out, const Vector3& centre, float radius,
                                     BoundedTraces& traces, int channel, const TraceQueryParams& params) const {
  out.clear();
  traces.blockers_.clear();
  if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) return;
  impl_->PrepareForQuery();
  QueryFilter filter(QueryKind::Channel, params);
  filter.channel = channel;
  const btVector3 middle = ToBullet(centre);
  const btVector3 reach(radius, radius, radius);
  BoundsCollector collector(out);
  collector.filter = &filter;
  collector.blockers = &traces.blockers_;
  impl_->AabbQuery(middle - reach, middle + reach, collector);
  SortActorsNear(out);
}

bool PhysicsScene::BoundedTraces::LineTraceSingle(HitResult& hit, const Vector3& start, const Vector3& end) const {
  hit = NoHit(start, end);
  if (!IsUsableSegment(start, end)) return false;
  const TraceQueryParams params;
  const QueryFilter filter(QueryKind::Channel, params);  // the blockers are filtered already
  RayCallback callback(filter, HitCollector::Mode::Single);
  const btVector3 from = ToBullet(start);
  const btVector3 to = ToBullet(end);
  btTransform fromTransform;
  fromTransform.setIdentity();
  fromTransform.setOrigin(from);
  btTransform toTransform;
  toTransform.setIdentity();
  toTransform.setOrigin(to);
  const btVector3 slack(kBoundedTraceSlack, kBoundedTraceSlack, kBoundedTraceSlack);
  for (const btCollisionObject* object : blockers_) {
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    btScalar enter = 1.0f;
    btVector3 normal;
    if (!btRayAabb(from, to, proxy->m_aabbMin - slack, proxy->m_aabbMax + slack, enter, normal)) continue;
    // A hit lies inside the shape's bounds: one nearer than a hit in hand is not possible
    // beyond where the ray enters them.
    if (callback.collector.best.entry && enter > callback.m_closestHitFraction) continue;
    btCollisionWorld::rayTestSingle(fromTransform, toTransform, const_cast<btCollisionObject*>(object),
                                    object->getCollisionShape(), object->getWorldTransform(), callback);
  }
  return AnswerHits(callback.collector, nullptr, &hit, start, end, true, params);
}

// --- Spawn placement ----------------------------------------------------------------------------

bool PhysicsScene::FindSpawnPlacement(World& world, Actor& actor, Transform& placement, bool adjust) {
  (void)world;
  struct Part {
    const ShapeComponent* component;
    Transform relative;  // to the actor's transform
    std::unique_ptr<btConvexShape> shape;
  };
  std::vector<Part> parts;
  const Transform actorTransform = actor.GetTransform();
  std::vector<ShapeComponent*> shapes;
  actor.CollectComponentsOfClass(shapes);
  for (const ShapeComponent* shape : shapes) {
    const CollisionShape size = shape->GetCollisionShape();
    if (!shape->collisionEnabled || !ModeTakesQueries(shape->GetCollisionMode()) || !size.IsUsable()) continue;
    parts.push_back({shape, shape->GetWorldTransform().GetRelativeTransform(actorTransform), MakeBulletShape(size)});
  }
  if (parts.empty()) return true;

  TraceQueryParams params;
  impl_->PrepareForQuery();
  // The way out of everything blocking the actor at the spot: zero when it is free.
  auto pushAt = [&](const Transform& at, bool& blocked) {
    Vector3 push;
    blocked = false;
    for (const Part& part : parts) {
      QueryFilter filter = ComponentFilter(*part.component, params);
      filter.selfActor = &actor;
      const Transform pose = part.relative * at;
      for (const auto& touch : TouchesAt(*impl_, *part.shape, ToBullet(pose.rotation, pose.translation), filter,
                                         kStartPenetrationTolerance)) {
        if (!touch.blocking) continue;
        blocked = true;
        push += FromBullet(touch.push).GetSafeNormal() * (touch.depth + kSweepBackOff);
      }
    }
    return push;
  };

  bool blocked = false;
  Vector3 push = pushAt(placement, blocked);
  if (!blocked) return true;
  if (!adjust) return false;

  // First follow the contacts out, then try spots around, nearest first.
  Transform candidate = placement;
  for (int attempt = 0; attempt < 8 && blocked; ++attempt) {
    candidate.translation += push;
    if ((candidate.translation - placement.translation).Length() > kSpawnAdjustDistance) break;
    push = pushAt(candidate, blocked);
  }
  if (!blocked && (candidate.translation - placement.translation).Length() <= kSpawnAdjustDistance) {
    placement = candidate;
    return true;
  }
  constexpr float kStep = 25.0f;
  const Vector3 directions[] = {{0, 0, 1},  {1, 0, 0},   {-1, 0, 0}, {0, 1, 0},  {0, -1, 0},
                                {1, 1, 0},  {1, -1, 0},  {-1, 1, 0}, {-1, -1, 0}};
  for (float distance = kStep; distance <= kSpawnAdjustDistance; distance += kStep) {
    for (const Vector3& direction : directions) {
      candidate = placement;
      candidate.translation += direction.GetSafeNormal() * distance;
      pushAt(candidate, blocked);
      if (!blocked) {
        placement = candidate;
        return true;
      }
    }
  }
  return false;
}
