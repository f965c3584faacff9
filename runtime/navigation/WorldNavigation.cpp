#include "runtime/navigation/WorldNavigation.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "runtime/navigation/NavigationQueryFilter.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Level.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// Game thread only, like the worlds themselves.
std::unordered_map<const World*, WorldNavigation*>& ServiceByWorld() {
  static std::unordered_map<const World*, WorldNavigation*> services;
  return services;
}

uint64_t SourceIdOf(const Level* level) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(level)); }

}  // namespace

WorldNavigation::WorldNavigation() = default;
WorldNavigation::~WorldNavigation() = default;

World* WorldNavigation::GetWorld() const {
  ObjectBase* owner = GetOwner();
  return owner ? owner->GetWorld() : nullptr;
}

void WorldNavigation::OnMarkedForDestruction() {
  Super::OnMarkedForDestruction();
  auto& services = ServiceByWorld();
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
      const auto* placed = CastObject<PlacedComponent>(component);
      if (!placed || !placed->collisionEnabled || !placed->IsRegistered()) continue;
      const Box local = placed->GetLocalBounds();
      if (!local.valid) continue;
      const Transform& transform = placed->GetWorldTransform();
      const Vector3 scale = transform.scale;
      const Vector3 extent = local.GetExtent();
      NavigationBox box;
      box.center = transform.TransformPosition(local.GetCenter());
      box.halfExtent = {std::fabs(extent.x * scale.x), std::fabs(extent.y * scale.y), std::fabs(extent.z * scale.z)};
      box.axisX = transform.rotation.GetForwardVector();
      box.axisY = transform.rotation.GetRightVector();
      box.axisZ = transform.rotation.GetUpVector();
      boxes.push_back(box);
    }
  }
  return boxes;
}

void WorldNavigation::AddLevel(Level* level) {
  if (!level) return;
  const std::vector<NavigationBox> boxes = CollectLevelBoxes(*level);
  for (const auto& data : data_) data->SetGeometrySource(SourceIdOf(level), boxes);
}

void WorldNavigation::RemoveLevel(Level* level) {
  if (!level) return;
  for (const auto& data : data_) data->RemoveGeometrySource(SourceIdOf(level));
}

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
  const World* world = FindWorldOfContext(context);
  if (!world) return nullptr;
  const auto& services = ServiceByWorld();
  const auto found = services.find(world);
  return found == services.end() ? nullptr : found->second;
}

WorldNavigation* CreateWorldNavigation(World* world, const NavigationAgent& agent) {
  if (!world) return nullptr;
  if (WorldNavigation* existing = GetWorldNavigation(world)) return existing;
  auto* service = CreateObject<WorldNavigation>(world, NameValue("WorldNavigation"));
  if (!service) return nullptr;
  service->data_.push_back(std::make_unique<NavigationData>(agent));
  ServiceByWorld()[world] = service;
  service->AddLevel(world->GetPersistentLevel());
  return service;
}
