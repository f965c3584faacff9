/*
 * Backs the mesh part of a character: sockets and animation logic come from the mesh asset, and
 * the body operations are written as text to operations_ in call order. The two simulate switches
 * also drive points_, which is filled from the mesh's sockets when simulation turns on and emptied
 * when it turns off. TickComponent moves these points and GetSocketTransform reads them, so socket
 * queries follow the fall. The mesh has to be set before simulation starts, because the points are
 * taken from it at that moment.
 */
#include "runtime/world/SkeletalMeshComponent.h"

#include <algorithm>
#include <cstdio>

#include "core/TextEncoding.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"
#include "runtime/world/AnimationLogic.h"
#include "runtime/world/GroundTrace.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(SkeletalMeshComponent, d) {
  d.Member("FarDistance", &SkeletalMeshComponent::farDistance)
      .Member("VerticalOffset", &SkeletalMeshComponent::verticalOffset)
      .Member("Materials", &SkeletalMeshComponent::dataMaterials);
}

namespace {

std::string Flag(const char* operation, bool value) { return std::string(operation) + (value ? "(true)" : "(false)"); }

std::string VectorText(const char* operation, const Vector3& v) {
  char text[96];
  // The buffer holds the longest case: a 25-character operation name, three floats of up to 12
  // characters each in %g form and the punctuation come to 67 characters.
  std::snprintf(text, sizeof text, "%s(%g, %g, %g)", operation, v.x, v.y, v.z);
  return text;
}

}  // namespace

SkeletalMeshComponent::SkeletalMeshComponent() { componentTick.canEverTick = true; }

// The old logic is destroyed before the early returns, so it does not outlive its mesh. A null
// mesh or one that names no class counts as success without logic. When the class can't be loaded
// or is abstract the answer is false, yet the new mesh stays set.
bool SkeletalMeshComponent::SetMesh(SkeletalMeshAsset* mesh) {
  mesh_.Set(mesh);
  if (logic_) {
    Destroy(logic_);
    logic_ = nullptr;
  }
  if (!mesh || mesh->animationLogicClass.IsNone()) return true;
  ClassRecord* cls = LoadClassByName(mesh->animationLogicClass.ToString(), AnimationLogic::StaticClass());
  if (!cls || cls->IsAbstract()) {
    GW_LOG(LogAnimation, Warning, "mesh %s: %s is not an animation-logic class (no animation logic)",
           Utf16ToUtf8(mesh->GetName().ToString()).c_str(), Utf16ToUtf8(mesh->animationLogicClass.ToString()).c_str());
    return false;
  }
  logic_ = CastObject<AnimationLogic>(CreateObject(cls, this, NameValue("AnimationLogic")));
  return logic_ != nullptr;
}

SkeletalMeshAsset* SkeletalMeshComponent::GetMesh() const { return mesh_.GetAs<SkeletalMeshAsset>(); }

bool SkeletalMeshComponent::HasAnimatedAsset() const {
  const SkeletalMeshAsset* mesh = GetMesh();
  return mesh && mesh->animated;
}

int32_t SkeletalMeshComponent::GetSocketIndex(NameValue name) const {
  const SkeletalMeshAsset* mesh = GetMesh();
  return mesh ? mesh->FindSocket(name) : -1;
}

bool SkeletalMeshComponent::DoesSocketExist(NameValue name) const {
  return GetSocketIndex(name) >= 0 || PlacedComponent::DoesSocketExist(name);
}

Transform SkeletalMeshComponent::GetSocketTransform(NameValue name) const {
  const SkeletalMeshAsset* mesh = GetMesh();
  const int32_t index = mesh ? mesh->FindSocket(name) : -1;
  // A mesh socket hides a base-class socket of the same name; the base is asked only when the mesh
  // has none.
  if (index < 0) return PlacedComponent::GetSocketTransform(name);
  Transform world = mesh->sockets[static_cast<size_t>(index)].second * GetWorldTransform();
  // Only the position comes from the falling point; rotation and scale still follow the part.
  if (const FallingPoint* point = FindPoint(name)) world.translation = point->location;
  return world;
}

const SkeletalMeshComponent::FallingPoint* SkeletalMeshComponent::FindPoint(NameValue name) const {
  for (const FallingPoint& point : points_)
    if (point.name == name) return &point;
  return nullptr;
}

void SkeletalMeshComponent::Record(std::string operation) { operations_.push_back(std::move(operation)); }

void SkeletalMeshComponent::RefreshPhysicsState() { Record("RefreshPhysicsState"); }

void SkeletalMeshComponent::SetSimulatePhysics(bool simulate) {
  Record(Flag("SetSimulatePhysics", simulate));
  // Read before the flag changes, so that UpdateSimulation can compare the combined state before
  // and after.
  const bool was = IsSimulatingPhysics();
  simulate_ = simulate;
  UpdateSimulation(was);
}

void SkeletalMeshComponent::SetAllBodiesSimulate(bool simulate) {
  Record(Flag("SetAllBodiesSimulate", simulate));
  const bool was = IsSimulatingPhysics();
  allBodiesSimulate_ = simulate;
  UpdateSimulation(was);
}

// Simulation is on while either switch is on, so only a flip of the combined state matters. With
// both on, turning one off leaves the points falling, and turning off the second clears them.
// Without the early return, a repeated call would lift fallen points back to the part.
void SkeletalMeshComponent::UpdateSimulation(bool wasSimulating) {
  if (IsSimulatingPhysics() == wasSimulating) return;
  points_.clear();
  if (!IsSimulatingPhysics()) return;
  // The points start falling from where the mesh holds them now.
  if (const SkeletalMeshAsset* mesh = GetMesh())
    for (const auto& socket : mesh->sockets)
      points_.push_back({socket.first, (socket.second * GetWorldTransform()).translation, false});
}

void SkeletalMeshComponent::SetPhysicsNotifications(bool notify) { Record(Flag("SetPhysicsNotifications", notify)); }

void SkeletalMeshComponent::SetCollisionProfileName(NameValue profile) {
  collisionProfile = profile;
  Record("SetCollisionProfileName(" + Utf16ToUtf8(profile.ToString()) + ")");
}

void SkeletalMeshComponent::WakeAllBodies() { Record("WakeAllBodies"); }
void SkeletalMeshComponent::PutAllBodiesToSleep() { Record("PutAllBodiesToSleep"); }

void SkeletalMeshComponent::SetPhysicsBlend(float weight, float mode) {
  char text[64];
  std::snprintf(text, sizeof text, "SetPhysicsBlend(%g, %g)", weight, mode);
  Record(text);
}

void SkeletalMeshComponent::RefreshBones() { Record("RefreshBones"); }
void SkeletalMeshComponent::SetPhysicsLinearVelocity(const Vector3& v) { Record(VectorText("SetPhysicsLinearVelocity", v)); }
void SkeletalMeshComponent::SetPhysicsAngularVelocity(const Vector3& v) { Record(VectorText("SetPhysicsAngularVelocity", v)); }

void SkeletalMeshComponent::OnActivated() {
  PlacedComponent::OnActivated();
  Record("Activate");
}

void SkeletalMeshComponent::OnDeactivated() {
  PlacedComponent::OnDeactivated();
  Record("Deactivate");
}

// True for an empty list too, so a part that isn't simulating counts as at rest.
bool SkeletalMeshComponent::ArePointsAtRest() const {
  return std::all_of(points_.begin(), points_.end(), [](const FallingPoint& p) { return p.resting; });
}

void SkeletalMeshComponent::TickComponent(float deltaSeconds) {
  PlacedComponent::TickComponent(deltaSeconds);
  if (logic_) logic_->TickLogic(deltaSeconds);
  World* world = GetWorld();
  if (!world || points_.empty()) return;
  // A frame of 0.05 seconds gives a fall of 600 * 0.05 = 30 units.
  const float fall = kFallSpeed * deltaSeconds;
  for (FallingPoint& point : points_) {
    // A resting point is not traced again, so it keeps its place even when the part moves on.
    if (point.resting || point.location.z <= kLowestPoint) continue;
    const Vector3 end = point.location - Vector3(0.0f, 0.0f, fall);
    Vector3 hit;
    // The trace covers the whole step of this frame, so a long frame still tests the ground
    // between start and end.
    if (TraceGround(*world, point.location, end, GetOwnerActor(), hit)) {
      point.location = hit;
      point.resting = true;
    } else {
      point.location = end;
      // From z = -99990 a fall of 30 would end at -100020; it is held at -100000, and later frames
      // skip the point.
      point.location.z = std::max(point.location.z, kLowestPoint);
    }
  }
}

// Data fills only slots that still read null, so a material set before registration wins over the
// data.
void SkeletalMeshComponent::OnRegister() {
  PlacedComponent::OnRegister();
  for (int32_t slot = 0; slot < dataMaterials.Num(); ++slot)
    if (ObjectBase* material = dataMaterials[slot].Get(); material && !GetMaterial(slot)) SetMaterial(slot, material);
}

void SkeletalMeshComponent::SetMaterial(int32_t slot, ObjectBase* material) {
  // A bounded slot number: data names a handful of slots, never thousands.
  constexpr int32_t kMaxMaterialSlots = 64;
  // Slots outside 0 to 63 are ignored without a report.
  if (slot < 0 || slot >= kMaxMaterialSlots) return;
  // Grows just far enough: slot 5 on an empty list makes six entries.
  if (static_cast<size_t>(slot) >= materials_.size()) materials_.resize(static_cast<size_t>(slot) + 1);
  materials_[static_cast<size_t>(slot)] = WeakObjectRef(material);
}

ObjectBase* SkeletalMeshComponent::GetMaterial(int32_t slot) const {
  return slot >= 0 && static_cast<size_t>(slot) < materials_.size() ? materials_[static_cast<size_t>(slot)].Get() : nullptr;
}
