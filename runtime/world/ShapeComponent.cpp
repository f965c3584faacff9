/*
 * Keeps a shape's collision settings, material and motion state, and passes changes on to the
 * collision scene of its world. Setters store first and then notify; before registration the
 * notice is dropped, and OnRegister brings the profile and material in place before the scene sees
 * the shape. Overlap queries read the set held by scene_, so they answer empty while no scene
 * holds the shape. For bodies, forces gather until StepBody spends them, impulses act on the
 * velocity at once, and TickComponent cuts frame time into fixed steps.
 */
#include "runtime/world/ShapeComponent.h"

#include <algorithm>
#include <cmath>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/JsonAssetFile.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/CollisionProfile.h"
#include "runtime/world/PhysicalMaterial.h"
#include "runtime/world/Actor.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldCollisionInterface.h"

ShapeComponent::ShapeComponent() {
  collisionEnabled = true;
  // When the profile is not found, the defaults of the member declarations stay: query and body,
  // dynamic, block everything.
  if (const CollisionProfile* profile = FindCollisionProfile(NameValue("BlockAllDynamic"))) ApplyProfile(*profile);
  // Bodies tick only while they simulate.
  componentTick.canEverTick = true;
  componentTick.startEnabled = false;
  componentTick.group = TickGroup::DuringPhysics;
}

// Takes the shape out of a scene that still holds it at deletion; unregistering and marking for
// destruction do the same earlier.
ShapeComponent::~ShapeComponent() {
  if (scene_) scene_->RemoveComponent(*this);
}

Box ShapeComponent::GetLocalBounds() const {
  const CollisionShape shape = GetCollisionShape();
  // The base class has no shape of its own and its default answer may be unusable; the bounds are
  // then a default Box.
  if (!shape.IsUsable()) return Box();
  // The shape's sizes are in world scale already; bounds are moved by the world transform,
  // which scales again, so undo the scale here.
  const Vector3 extent = shape.GetLocalExtent().SafeDivide(GetWorldScale());
  // A world half extent of 100 under a scale of 2 gives 50 here, which the world transform doubles
  // back to 100.
  return Box(-extent, extent);
}

// --- Settings --------------------------------------------------------------------------------

void ShapeComponent::NotifySettingsChanged(bool reevaluateOverlaps) {
  // An unregistered shape only stores its settings; the scene reads them once the shape is
  // registered.
  if (!IsRegistered()) return;
  if (WorldCollisionInterface* scene = FindCollisionScene(GetWorld())) scene->RefreshComponent(*this, reevaluateOverlaps);
}

// The collision layer is told before the event goes out, so listeners run after it has heard of
// the new size. The event is raised even for an unregistered shape.
void ShapeComponent::NotifyShapeChanged() {
  World* world = GetWorld();
  if (IsRegistered() && world && world->GetCollisionInterface()) world->GetCollisionInterface()->OnComponentShapeChanged(*this);
  onShapeChanged.Broadcast();
}

void ShapeComponent::OnWorldTransformChanged() {
  Super::OnWorldTransformChanged();
  onShapeChanged.Broadcast();
}

void ShapeComponent::SetCollisionMode(CollisionMode mode) {
  mode_ = mode;
  NotifySettingsChanged(true);
}

void ShapeComponent::SetObjectType(uint8_t type) {
  // An out-of-range channel is ignored without a notice, and the old type stays.
  if (type >= CollisionChannel_Count) return;
  objectType_ = type;
  NotifySettingsChanged(true);
}

void ShapeComponent::SetResponseToChannel(int channel, CollisionResponse response) {
  responses_.Set(channel, response);
  NotifySettingsChanged(true);
}

void ShapeComponent::SetResponseToAllChannels(CollisionResponse response) {
  responses_.SetAll(response);
  NotifySettingsChanged(true);
}

void ShapeComponent::SetResponses(const CollisionResponseSet& responses) {
  responses_ = responses;
  NotifySettingsChanged(true);
}

bool ShapeComponent::SetCollisionProfileName(NameValue profile) {
  const CollisionProfile* found = FindCollisionProfile(profile);
  // Leaves before anything is written, so an unknown name keeps both the settings and the recorded
  // profile name.
  if (!found) return false;
  ApplyProfile(*found);
  NotifySettingsChanged(true);
  return true;
}

// Sets both profile names together, which tells OnRegister that nothing is left to apply. It sends
// no notice itself: the constructor and OnRegister use it before the scene is involved, and
// SetCollisionProfileName notifies afterwards. A setting changed singly later leaves the names
// equal, so registering again does not overwrite it.
void ShapeComponent::ApplyProfile(const CollisionProfile& profile) {
  collisionProfile = appliedProfile_ = profile.name;
  mode_ = profile.mode;
  objectType_ = profile.objectType;
  responses_ = profile.responses;
}

void ShapeComponent::SetCollisionEnabled(bool enabled) {
  collisionEnabled = enabled;
  NotifySettingsChanged(true);
}

bool ShapeComponent::TakesPartInQueries() const {
  if (!IsRegistered() || !collisionEnabled || !ModeTakesQueries(mode_) || !IsUsable()) return false;
  if (!GetCollisionShape().IsUsable()) return false;
  const Actor* owner = GetOwnerActor();
  if (owner && owner->IsPendingKill()) return false;
  const WorldCollisionInterface* scene = FindCollisionScene(GetWorld());
  // A shape without an owner, or in a world without a scene, has no actor switch to ask and passes
  // on the tests above.
  return !owner || !scene || scene->IsActorCollisionEnabled(*owner);
}

void ShapeComponent::OnRegister() {
  // A profile named by data (the member set without the setter) takes effect on registration.
  if (collisionProfile != appliedProfile_)
    if (const CollisionProfile* profile = FindCollisionProfile(collisionProfile)) ApplyProfile(*profile);
  // A material set earlier by code wins over the path from data.
  if (!physicalMaterialPath.IsEmpty() && !GetPhysicalMaterial())
    SetPhysicalMaterial(
        CastObject<PhysicalMaterial>(LoadObjectByPath(physicalMaterialPath, PhysicalMaterial::StaticClass())));
  // Runs after the profile is applied, because the base registration calls the collision layer,
  // which must find the final mode, type and responses.
  Super::OnRegister();
  // The world calls its collision layer on registration (PlacedComponent::OnRegister); a world
  // without a scene gets one now.
  if (World* world = GetWorld(); world && !FindCollisionScene(world))
    if (WorldCollisionInterface* scene = InstallCollisionScene(*world)) scene->RefreshComponent(*this, true);
}

void ShapeComponent::OnUnregister() {
  if (scene_) scene_->RemoveComponent(*this);
  Super::OnUnregister();
}

void ShapeComponent::OnMarkedForDestruction() {
  Super::OnMarkedForDestruction();
  if (scene_) scene_->RemoveComponent(*this);
}

// --- Overlap state ---------------------------------------------------------------------------

void ShapeComponent::GetOverlappingComponents(std::vector<ShapeComponent*>& out) const {
  // Emptied first, so a shape outside a scene answers an empty list instead of the caller's old
  // content.
  out.clear();
  if (scene_ && IsUsable()) scene_->GetOverlapsOf(*this, out);
}

void ShapeComponent::GetOverlappingActors(std::vector<Actor*>& out, const ClassRecord* cls) const {
  out.clear();
  std::vector<ShapeComponent*> components;
  GetOverlappingComponents(components);
  for (ShapeComponent* component : components) {
    Actor* actor = component->GetOwnerActor();
    if (!actor || actor->IsPendingKill() || (cls && !actor->IsA(cls))) continue;
    // An actor touching with several components is added at the first one, which keeps the order
    // of the component list.
    if (std::find(out.begin(), out.end(), actor) == out.end()) out.push_back(actor);
  }
}

bool ShapeComponent::IsOverlappingActor(const Actor* actor) const {
  std::vector<Actor*> actors;
  GetOverlappingActors(actors);
  // The list leaves out actors pending kill, so such an actor answers false even while its shapes
  // still overlap; null answers false too.
  return actor && std::find(actors.begin(), actors.end(), actor) != actors.end();
}

bool ShapeComponent::IsOverlappingComponent(const ShapeComponent* other) const {
  std::vector<ShapeComponent*> components;
  GetOverlappingComponents(components);
  return other && std::find(components.begin(), components.end(), other) != components.end();
}

// --- Closest point ---------------------------------------------------------------------------

float ShapeComponent::GetDistanceToPoint(const Vector3& point, Vector3* closest) const {
  const CollisionShape shape = GetCollisionShape();
  if (!IsUsable() || !shape.IsUsable() || !std::isfinite(point.x) || !std::isfinite(point.y) ||
      !std::isfinite(point.z))
    return -1.0f;
  // Work in the shape's frame (rotation and translation; the sizes are scaled already).
  const Quaternion rotation = GetWorldQuaternion();
  const Vector3 centre = GetWorldLocation();
  // Taking off the translation and then the rotation lets the cases below work with an
  // axis-aligned shape at the origin.
  const Vector3 local = rotation.UnrotateVector(point - centre);
  Vector3 nearest;
  switch (shape.kind) {
    case CollisionShapeKind::Box: {
      const Vector3& e = shape.halfExtent;
      // Clamping each axis leaves a point inside the box unchanged, which makes the distance 0.
      nearest = {std::clamp(local.x, -e.x, e.x), std::clamp(local.y, -e.y, e.y), std::clamp(local.z, -e.z, e.z)};
      break;
    }
    case CollisionShapeKind::Sphere:
    case CollisionShapeKind::Capsule:
    case CollisionShapeKind::CapsuleLike: {
      // A capsule is treated as a segment on Z with a radius around it, and a sphere as one of
      // length zero. With radius 22 and half height 44 the segment reaches 22 each way. The local
      // point (30, 0, 62) has axis point (0, 0, 22), an offset of (30, 0, 40) and length 50, so
      // the nearest point is (13.2, 0, 39.6) and the distance 28.
      const float segment = shape.kind == CollisionShapeKind::Sphere ? 0.0f : shape.halfHeight - shape.radius;
      const Vector3 axisPoint(0.0f, 0.0f, std::clamp(local.z, -segment, segment));
      const Vector3 out = local - axisPoint;
      const float length = out.Length();
      // The inside test also covers a point on the axis, where length is 0 and the division would
      // fail.
      nearest = length <= shape.radius ? local : axisPoint + out * (shape.radius / length);
      break;
    }
    case CollisionShapeKind::None:
      return -1.0f;
  }
  if (closest) *closest = centre + rotation.RotateVector(nearest);
  return (local - nearest).Length();
}

// --- Surface ---------------------------------------------------------------------------------

PhysicalMaterial* ShapeComponent::GetPhysicalMaterial() const { return physicalMaterial_.GetAs<PhysicalMaterial>(); }
void ShapeComponent::SetPhysicalMaterial(PhysicalMaterial* material) { physicalMaterial_.Set(material); }

// --- Bodies ----------------------------------------------------------------------------------

namespace {

// Used by the motion setters to refuse input with a NaN or infinity, which would otherwise stay in
// the velocity from step to step.
bool IsFiniteVector(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void ShapeComponent::SetSimulatePhysics(bool simulate) {
  simulate_ = simulate;
  // Left-over time from an earlier run is dropped, so switching on does not start with extra
  // steps.
  bodyTime_ = 0.0f;
  SetComponentTickEnabled(simulate);
}

void ShapeComponent::SetMass(float mass) {
  // Mass has to stay above zero, because StepBody and AddImpulse divide by it.
  if (std::isfinite(mass) && mass > 0.0f) mass_ = mass;
}

void ShapeComponent::SetLinearVelocity(const Vector3& velocity, bool add) {
  if (IsFiniteVector(velocity)) linearVelocity_ = add ? linearVelocity_ + velocity : velocity;
}

void ShapeComponent::SetAngularVelocity(const Vector3& degreesPerSecond, bool add) {
  if (IsFiniteVector(degreesPerSecond)) angularVelocity_ = add ? angularVelocity_ + degreesPerSecond : degreesPerSecond;
}

void ShapeComponent::AddForce(const Vector3& force, bool accelerationChange) {
  if (!IsFiniteVector(force)) return;
  // Two sums are kept because only forces are divided by the mass, and that happens at the step.
  // At the default mass of 100, a force of 98000 and an acceleration of 980 have the same effect.
  if (accelerationChange)
    pendingAcceleration_ += force;
  else
    pendingForce_ += force;
}

void ShapeComponent::AddForceAtLocation(const Vector3& force, const Vector3& location) {
  (void)location;  // no angular motion: the force acts on the centre
  AddForce(force);
}

void ShapeComponent::AddImpulse(const Vector3& impulse, bool velocityChange) {
  if (!IsFiniteVector(impulse)) return;
  // The total is kept in impulse units: a velocity change of 5 at mass 100 adds 500 to it and 5 to
  // the velocity. Without simulation only the total grows.
  impulseTotal_ += velocityChange ? impulse * mass_ : impulse;
  if (simulate_) linearVelocity_ += velocityChange ? impulse : impulse / mass_;
}

void ShapeComponent::AddImpulseAtLocation(const Vector3& impulse, const Vector3& location) {
  (void)location;
  AddImpulse(impulse);
}

namespace {

// The radial strength at the shape: along origin -> shape, none beyond the radius.
bool RadialPush(const Vector3& origin, const Vector3& at, float radius, float strength, bool linearFalloff, Vector3& out) {
  const Vector3 offset = at - origin;
  const float distance = offset.Length();
  // Refusing a radius of zero or less also protects the division below.
  if (!std::isfinite(radius) || !std::isfinite(strength) || radius <= 0.0f || distance > radius) return false;
  // With falloff, strength 1000 and radius 200, a shape 50 away gets 750. Exactly at the radius it
  // gets 0, or the full strength without falloff.
  const float scale = linearFalloff ? 1.0f - distance / radius : 1.0f;
  out = offset.GetSafeNormal() * (strength * scale);
  return true;
}

}  // namespace

void ShapeComponent::AddRadialImpulse(const Vector3& origin, float radius, float strength, bool linearFalloff,
                                      bool velocityChange) {
  Vector3 push;
  if (RadialPush(origin, GetWorldLocation(), radius, strength, linearFalloff, push)) AddImpulse(push, velocityChange);
}

void ShapeComponent::AddRadialForce(const Vector3& origin, float radius, float strength, bool linearFalloff) {
  Vector3 push;
  if (RadialPush(origin, GetWorldLocation(), radius, strength, linearFalloff, push)) AddForce(push);
}

void ShapeComponent::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  // Rejecting non-finite time matters because bodyTime_ carries over to later ticks.
  if (!simulate_ || !std::isfinite(deltaSeconds) || deltaSeconds <= 0.0f) return;
  bodyTime_ += deltaSeconds;
  int steps = 0;
  // A frame of 0.04 s runs two steps and carries about 0.007 s over to the next tick.
  while (bodyTime_ >= kBodyStepSeconds && steps < kMaxBodyStepsPerTick) {
    bodyTime_ -= kBodyStepSeconds;
    ++steps;
    StepBody(kBodyStepSeconds);
    if (!IsUsable() || !simulate_) return;  // a hit handler may have ended it
  }
  // After eight steps, about 0.133 s, the remaining time is discarded, so a slow frame cannot pile
  // up work for the following ones.
  if (steps == kMaxBodyStepsPerTick) bodyTime_ = 0.0f;
}

void ShapeComponent::StepBody(float seconds) {
  // Semi-implicit Euler: the velocity first, then the move with it.
  Vector3 acceleration = pendingForce_ / mass_ + pendingAcceleration_;
  if (enableGravity) acceleration.z -= kGravity;
  lastStepForce_ = pendingForce_;
  // The sums are cleared before the move, so a force added by a hit handler during it counts for
  // the next step instead of being wiped.
  pendingForce_ = Vector3::Zero();
  pendingAcceleration_ = Vector3::Zero();
  linearVelocity_ += acceleration * seconds;
  // Dividing by 1 + damping * dt keeps the factor between 0 and 1 however large the damping is, so
  // damping cannot reverse the motion; negative damping counts as none.
  linearVelocity_ *= 1.0f / (1.0f + std::fmax(linearDamping, 0.0f) * seconds);

  const Vector3 start = GetWorldLocation();
  HitResult hit;
  // The move is swept, so a blocking shape on the way stops it and fills in hit.
  SetWorldLocation(start + linearVelocity_ * seconds, true, &hit);
  if (hit.blockingHit) {
    // The part of the velocity into the surface is lost (no bounce).
    const float into = Vector3::Dot(linearVelocity_, hit.normal);
    // Only motion against the normal is removed: (100, 0, -50) onto a floor with normal (0, 0, 1)
    // becomes (100, 0, 0), so the body slides on. A velocity already leading away is kept.
    if (into < 0.0f) linearVelocity_ -= hit.normal * into;
  }
}

// Data supplies the path, not the material itself; OnRegister turns it into an object.
GW_DESCRIBE_CLASS(ShapeComponent, d) { d.Member("PhysicalMaterial", &ShapeComponent::physicalMaterialPath); }

GW_DESCRIBE_CLASS(PhysicalMaterial, d) {
  d.Member("SurfaceKind", &PhysicalMaterial::surfaceKind).Member("Friction", &PhysicalMaterial::friction);
}

namespace {
// The surfaces shapes name are data/surfaces/<Name>.json.
const bool gSurfaceKindRegistered = RegisterJsonAssetKind("surfaces", PhysicalMaterial::StaticClass());
}  // namespace
