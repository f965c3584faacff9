/*
 * Keeps one navigation service per world and feeds it the blocking boxes of that world's levels.
 * Creation registers the service in a map keyed by world, syncs once and starts a ticker; each
 * tick runs SyncLevels, which compares freshly collected boxes with the remembered lists in built_
 * and passes on only the differences. Queries forward to the chosen data, with filter classes
 * turned into flags on the way. Marking the service for destruction stops the ticker and clears
 * the map entry.
 */
#include "runtime/navigation/WorldNavigation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "runtime/tasks/CoreTicker.h"
#include "runtime/navigation/NavigationQueryFilter.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Level.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// Game thread only, like the worlds themselves.
std::unordered_map<const World*, WorldNavigation*>& ServiceByWorld() {
  // The map holds raw pointers and owns nothing, so an entry must be gone before its service is
  // freed; OnMarkedForDestruction sees to that.
  static std::unordered_map<const World*, WorldNavigation*> services;
  return services;
}

}  // namespace

WorldNavigation::WorldNavigation() = default;
WorldNavigation::~WorldNavigation() = default;

World* WorldNavigation::GetWorld() const {
  // The service is created with the world as its owner, so the world is found through the owner.
  ObjectBase* owner = GetOwner();
  return owner ? owner->GetWorld() : nullptr;
}

void WorldNavigation::OnMarkedForDestruction() {
  Super::OnMarkedForDestruction();
  RemoveCoreTicker(tickerHandle_);
  auto& services = ServiceByWorld();
  // Searches by service rather than by world, so it works even if the owner can no longer be
  // reached.
  for (auto it = services.begin(); it != services.end(); ++it) {
    if (it->second == this) {
      services.erase(it);
      break;
    }
  }
}

NavigationData* WorldNavigation::GetDataForAgent(float radius, float height) const {
  NavigationData* best = nullptr;
  for (const auto& data : data_) {
    const NavigationAgent& agent = data->GetAgent();
    // Both sizes must fit, then the smallest radius wins and a tie keeps the earlier entry. With
    // agents of radius 35 and 100, both tall enough, a request for 40 gets the 100 one.
    if (agent.radius < radius || agent.height < height) continue;
    if (!best || agent.radius < best->GetAgent().radius) best = data.get();
  }
  return best;
}

NavigationData* WorldNavigation::GetDefaultData() const { return data_.empty() ? nullptr : data_.front().get(); }

std::vector<NavigationBox> WorldNavigation::CollectLevelBoxes(const Level& level) {
  std::vector<NavigationBox> boxes;
  for (const Actor* actor : level.GetActorEntries()) {
    if (!actor || actor->IsPendingKill()) continue;
    for (const ActorComponent* component : actor->GetComponents()) {
      const auto* volume = CastObject<BoxVolume>(component);
      if (!volume || !volume->collisionEnabled || !volume->IsRegistered() || volume->IsBeingDestroyed()) continue;
      // Only what stops a walking character shapes the walkable surface: trigger boxes that
      // merely overlap characters are no floor and no wall.
      if (volume->GetResponseToChannel(CollisionChannel_Character) != CollisionResponse::Block) continue;
      const Transform& transform = volume->GetWorldTransform();
      const Vector3 extent = volume->GetScaledBoxExtent();
      NavigationBox box;
      box.center = transform.translation;
      // A mirrored scale can make an extent negative, and NavigationData leaves boxes of negative
      // size out of the build.
      box.halfExtent = {std::fabs(extent.x), std::fabs(extent.y), std::fabs(extent.z)};
      // The axes come from the rotation alone, because the extent already carries the scale.
      box.axisX = transform.rotation.GetForwardVector();
      box.axisY = transform.rotation.GetRightVector();
      box.axisZ = transform.rotation.GetUpVector();
      boxes.push_back(box);
    }
  }
  return boxes;
}

void WorldNavigation::SetLevelBoxes(uint64_t sourceId, const std::vector<NavigationBox>& boxes) {
  for (const auto& data : data_) data->SetGeometrySource(sourceId, boxes);
}

int32_t WorldNavigation::SyncLevels() {
  World* world = GetWorld();
  if (!world) return 0;
  int32_t changed = 0;
  // 1. Levels that went (streamed out, travelled away from): their sources go.
  for (auto it = built_.begin(); it != built_.end();) {
    // An entry stays only while its level still exists and the world still lists it.
    const auto* level = it->level.GetAs<Level>();
    const auto& levels = world->GetLevels();
    if (level && std::find(levels.begin(), levels.end(), level) != levels.end()) {
      ++it;
      continue;
    }
    // Removal goes by the stored id, so it works after the level object itself is gone.
    for (const auto& data : data_) data->RemoveGeometrySource(it->sourceId);
    it = built_.erase(it);
    ++changed;
  }
  // 2. Levels that came, and levels whose boxes changed.
  for (Level* level : world->GetLevels()) {
    if (!level) continue;
    std::vector<NavigationBox> boxes = CollectLevelBoxes(*level);
    auto found = std::find_if(built_.begin(), built_.end(), [&](const BuiltLevel& b) { return b.level.Get() == level; });
    if (found == built_.end()) {
      // Ids only count up, so a new level never takes over the geometry of an earlier one. A level
      // without boxes is recorded too and counts as changed once.
      built_.push_back({WeakObjectRef(level), nextSourceId_++, {}});
      // push_back may move the storage, so the iterator is taken again.
      found = built_.end() - 1;
    } else if (found->boxes == boxes) {
      // This keeps the per-frame sync from rebuilding tiles for still levels. The comparison
      // depends on order: the same boxes listed differently count as a change.
      continue;
    }
    // Has to come before the move below, which empties the local list.
    SetLevelBoxes(found->sourceId, boxes);
    found->boxes = std::move(boxes);
    ++changed;
  }
  return changed;
}

// A level that the world still lists comes back with the next SyncLevels, under a new id.
void WorldNavigation::RemoveLevel(Level* level) {
  if (!level) return;
  for (auto it = built_.begin(); it != built_.end(); ++it) {
    if (it->level.Get() != level) continue;
    for (const auto& data : data_) data->RemoveGeometrySource(it->sourceId);
    built_.erase(it);
    return;
  }
}

// Takes no filter class, like Raycast below, so both search with the default flags.
bool WorldNavigation::ProjectPoint(const NavigationData* data, const Vector3& point, const Vector3& extent,
                                   Vector3& out) const {
  return data && data->ProjectPoint(point, extent, out);
}

bool WorldNavigation::RandomWalkablePointNear(const NavigationData* data, const Vector3& origin, float radius,
                                              Vector3& out, ClassRecord* filterClass) const {
  return data && data->RandomReachablePointInRadius(origin, radius, out, NavigationQueryFilter::FlagsOfClass(filterClass));
}

bool WorldNavigation::RandomPoint(const NavigationData* data, Vector3& out, ClassRecord* filterClass) const {
  return data && data->RandomPoint(out, NavigationQueryFilter::FlagsOfClass(filterClass));
}

bool WorldNavigation::FindPathSync(const NavigationData* data, const Vector3& from, const Vector3& to,
                                   NavigationPath& out, ClassRecord* filterClass) const {
  return data && data->FindPath(from, to, out, NavigationQueryFilter::FlagsOfClass(filterClass));
}

bool WorldNavigation::Raycast(const NavigationData* data, const Vector3& from, const Vector3& to,
                              Vector3& hitLocation) const {
  return data && data->Raycast(from, to, hitLocation);
}

WorldNavigation* GetWorldNavigation(const ObjectBase* context) {
  World* world = FindWorldOfContext(context);
  if (!world) return nullptr;
  const auto& services = ServiceByWorld();
  const auto found = services.find(world);
  if (found != services.end()) return found->second;
  return CreateWorldNavigation(world);
}

WorldNavigation* CreateWorldNavigation(World* world, const NavigationAgent& agent) {
  if (!world || IsMarkedForDestruction(world)) return nullptr;
  // The agent passed in has no effect when the world already has a service.
  if (const auto found = ServiceByWorld().find(world); found != ServiceByWorld().end()) return found->second;
  auto* service = CreateObject<WorldNavigation>(world, NameValue("WorldNavigation"));
  if (!service) return nullptr;
  service->data_.push_back(std::make_unique<NavigationData>(agent));
  // Registered before the first sync, so a lookup for this world from then on finds this service
  // instead of making a second.
  ServiceByWorld()[world] = service;
  service->SyncLevels();
  // The callback holds only a weak reference: it does not keep the service alive, and it ends
  // itself once the service is gone.
  const WeakObjectRef serviceRef(service);
  service->tickerHandle_ = AddCoreTicker([serviceRef](float) {
    auto* navigation = serviceRef.GetAs<WorldNavigation>();
    if (!navigation) return false;
    navigation->SyncLevels();
    return true;
  });
  return service;
}
