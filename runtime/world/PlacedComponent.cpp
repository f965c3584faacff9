/*
 * Keeps a tree of components placed relative to one another. The relative values and the parent
 * link are the source; the world transform is derived from them by UpdateWorldTransform, which
 * also tells the collision layer and then walks down the children. World setters convert their
 * target into the parent's space and go through the same recompute. Links are held on both sides,
 * the child's parent reference and the parent's list, so attaching and detaching must change both
 * before the recompute.
 */
#include "runtime/world/PlacedComponent.h"

#include <algorithm>

#include "runtime/world/Actor.h"
#include "runtime/world/HitResult.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldCollisionInterface.h"

namespace {

WorldCollisionInterface* CollisionOf(const PlacedComponent& component) {
  World* world = component.GetWorld();
  return world ? world->GetCollisionInterface() : nullptr;
}

}  // namespace

PlacedComponent::PlacedComponent() = default;

PlacedComponent::~PlacedComponent() { Unlink(); }

void PlacedComponent::LeaveParentList() {
  PlacedComponent* parent = GetAttachParent();
  if (!parent) return;
  // By this component's own slot, which also holds while its destructor runs (its reference no
  // longer resolves then); entries of children already freed go with it.
  const int32_t slot = GetObjectTableIndex();
  std::erase_if(parent->attachChildren_, [slot](const WeakObjectPtr<PlacedComponent>& child) {
    return child.Ref().slotIndex == slot || !child.GetEvenIfDestroying();
  });
}

// Cuts the links on both sides without recomputing a transform, so the destructor can use it.
// Detaching with the world place kept is the work of OnDestroyComponent.
void PlacedComponent::Unlink() {
  LeaveParentList();
  attachParent_ = nullptr;
  attachSocket_ = NameValue();
  for (PlacedComponent* child : GetAttachChildren()) {
    child->attachParent_ = nullptr;
    child->attachSocket_ = NameValue();
  }
  attachChildren_.clear();
}

// The answer is a copy, so a caller may detach or attach children while it walks the result.
std::vector<PlacedComponent*> PlacedComponent::GetAttachChildren() const {
  std::vector<PlacedComponent*> children;
  children.reserve(attachChildren_.size());
  for (const WeakObjectPtr<PlacedComponent>& child : attachChildren_)
    if (PlacedComponent* each = child.GetEvenIfDestroying()) children.push_back(each);
  return children;
}

void PlacedComponent::SetRelativeLocation(const Vector3& location) {
  relativeLocation_ = location;
  UpdateWorldTransform();
}

void PlacedComponent::SetRelativeRotation(const Rotation& rotation) {
  relativeRotation_ = rotation;
  UpdateWorldTransform();
}

void PlacedComponent::SetRelativeScale(const Vector3& scale) {
  relativeScale_ = scale;
  UpdateWorldTransform();
}

void PlacedComponent::SetRelativeTransform(const Transform& transform) {
  relativeLocation_ = transform.translation;
  relativeRotation_ = transform.GetRotation();
  relativeScale_ = transform.scale;
  UpdateWorldTransform();
}

void PlacedComponent::PlaceAt(const Vector3& location, const Rotation& rotation) {
  relativeLocation_ = location;
  relativeRotation_ = rotation.Normalized();
  UpdateWorldTransform();
}

Rotation PlacedComponent::GetWorldRotation() const {
  if (worldRotationStale_) {
    worldRotationCache_ = worldTransform_.rotation.ToRotation();
    worldRotationStale_ = false;
  }
  return worldRotationCache_;
}

Transform PlacedComponent::GetParentTransform() const {
  const PlacedComponent* parent = GetAttachParent();
  return parent ? parent->GetSocketTransform(attachSocket_) : Transform();
}

void PlacedComponent::UpdateWorldTransform(bool teleport) {
  // The relative transform applies first, then the parent's: relative x 10 under an unrotated,
  // unscaled parent at x 100 gives world x 110.
  worldTransform_ = GetRelativeTransform() * GetParentTransform();
  worldRotationStale_ = true;
  if (IsRegistered())
    if (WorldCollisionInterface* collision = CollisionOf(*this)) collision->OnComponentMoved(*this, teleport);
  OnWorldTransformChanged();
  // This walks the live list, not a copy, so a child's OnWorldTransformChanged must not attach
  // anything to this component or detach anything from it.
  for (const WeakObjectPtr<PlacedComponent>& child : attachChildren_)
    if (PlacedComponent* each = child.GetEvenIfDestroying()) each->UpdateWorldTransform(teleport);
}

// Without a sweep, or when the component is unregistered or has no collision layer, the move goes
// all the way and hit receives an empty result. A sweep result without blockingHit is still handed
// out but does not shorten the move.
bool PlacedComponent::SetWorldLocation(const Vector3& location, bool sweep, HitResult* hit, bool teleport) {
  Vector3 target = location;
  bool stopped = false;
  HitResult result;
  if (sweep && IsRegistered()) {
    if (WorldCollisionInterface* collision = CollisionOf(*this)) {
      if (collision->SweepComponent(*this, GetWorldLocation(), location, GetWorldQuaternion(), result) &&
          result.blockingHit) {
        target = result.location;
        stopped = true;
      }
    }
  }
  if (hit) *hit = result;
  // The parent transform includes the socket, so the target is expressed relative to the socket
  // when there is one.
  relativeLocation_ = GetAttachParent() ? GetParentTransform().InverseTransformPosition(target) : target;
  UpdateWorldTransform(teleport);
  return !stopped;
}

void PlacedComponent::SetWorldRotation(const Quaternion& rotation) {
  const Quaternion unit = rotation.Normalized();
  // World rotation is parent times relative, so the parent's inverse goes on the left. Under a
  // parent turned to yaw 90, a wanted world yaw of 120 becomes a relative yaw of 30.
  relativeRotation_ = GetAttachParent() ? (GetParentTransform().rotation.Inverse() * unit).ToRotation() : unit.ToRotation();
  UpdateWorldTransform();
}

void PlacedComponent::SetWorldScale(const Vector3& scale) {
  // Divided axis by axis: a world scale of 6 under a parent scale of 2 is stored as 3.
  relativeScale_ = GetAttachParent() ? scale.SafeDivide(GetParentTransform().scale) : scale;
  UpdateWorldTransform();
}

void PlacedComponent::SetWorldTransform(const Transform& transform) {
  SetRelativeTransform(GetAttachParent() ? transform.GetRelativeTransform(GetParentTransform()) : transform);
}

bool PlacedComponent::IsAttachedTo(const PlacedComponent* other) const {
  if (!other) return false;
  // The walk up ends because both ways of attaching refuse a parent that would close a cycle.
  for (const PlacedComponent* p = GetAttachParent(); p; p = p->GetAttachParent())
    if (p == other) return true;
  return false;
}

bool PlacedComponent::CanAttachTo(const PlacedComponent* parent) const {
  return parent && parent != this && !parent->IsAttachedTo(this) && !parent->IsBeingDestroyed() && !IsBeingDestroyed();
}

bool PlacedComponent::AttachTo(PlacedComponent* parent, const AttachmentRules& rules, NameValue socket) {
  if (!CanAttachTo(parent)) return false;
  // Attaching again to the same parent and socket succeeds without applying the rules, so
  // SnapToTarget does not snap a second time.
  if (parent == GetAttachParent() && socket == attachSocket_) return true;
  // Taken before the links change, and computed afresh because the stored world transform lags
  // behind after AttachInConstructor.
  const Transform oldWorld = GetRelativeTransform() * GetParentTransform();
  LeaveParentList();
  attachParent_ = parent;
  attachSocket_ = socket;
  parent->attachChildren_.push_back(this);
  // The parent transform now means the new parent and socket, so this must follow the linking. A
  // component at world x 150 going under an unrotated, unscaled parent at x 100 has a kept x of
  // 50: KeepWorld stores 50, SnapToTarget stores 0, and KeepRelative leaves the old relative
  // value.
  const Transform kept = oldWorld.GetRelativeTransform(GetParentTransform());
  switch (rules.location) {
    case AttachmentRule::KeepRelative: break;
    case AttachmentRule::KeepWorld: relativeLocation_ = kept.translation; break;
    case AttachmentRule::SnapToTarget: relativeLocation_ = Vector3::Zero(); break;
  }
  switch (rules.rotation) {
    case AttachmentRule::KeepRelative: break;
    case AttachmentRule::KeepWorld: relativeRotation_ = kept.GetRotation(); break;
    case AttachmentRule::SnapToTarget: relativeRotation_ = Rotation::Zero(); break;
  }
  switch (rules.scale) {
    case AttachmentRule::KeepRelative: break;
    case AttachmentRule::KeepWorld: relativeScale_ = kept.scale; break;
    case AttachmentRule::SnapToTarget: relativeScale_ = Vector3::One(); break;
  }
  UpdateWorldTransform();
  return true;
}

// No world transform is computed here; registration does that through OnRegister.
bool PlacedComponent::AttachInConstructor(PlacedComponent* parent, NameValue socket) {
  if (!CanAttachTo(parent)) return false;
  LeaveParentList();
  attachParent_ = parent;
  attachSocket_ = socket;
  parent->attachChildren_.push_back(this);
  return true;
}

void PlacedComponent::DetachFromParent(const DetachmentRules& rules) {
  if (!GetAttachParent()) return;
  const Transform oldWorld = GetRelativeTransform() * GetParentTransform();
  LeaveParentList();
  attachParent_ = nullptr;
  attachSocket_ = NameValue();
  // With no parent left, relative values are world values. Any rule other than KeepRelative
  // therefore stores the old world value, SnapToTarget included.
  if (rules.location != AttachmentRule::KeepRelative) relativeLocation_ = oldWorld.translation;
  if (rules.rotation != AttachmentRule::KeepRelative) relativeRotation_ = oldWorld.GetRotation();
  if (rules.scale != AttachmentRule::KeepRelative) relativeScale_ = oldWorld.scale;
  UpdateWorldTransform();
}

void PlacedComponent::CollectChildComponents(std::vector<PlacedComponent*>& out) const {
  for (PlacedComponent* child : GetAttachChildren()) {
    out.push_back(child);
    child->CollectChildComponents(out);
  }
}

void PlacedComponent::CollectChildrenOfClass(const ClassRecord* cls, std::vector<PlacedComponent*>& out,
                                             bool allDescendants) const {
  for (PlacedComponent* child : GetAttachChildren()) {
    // A null class matches every child. A child that does not match is still searched when all
    // descendants are asked for.
    if (!cls || ClassChainTest(child, cls)) out.push_back(child);
    if (allDescendants) child->CollectChildrenOfClass(cls, out, true);
  }
}

void PlacedComponent::CollectAttachedActors(std::vector<Actor*>& out) const {
  for (PlacedComponent* child : GetAttachChildren()) {
    Actor* actor = child->GetOwnerActor();
    // An actor attached through several components is listed once, and actors already in the
    // caller's list are not added again.
    if (actor && actor != GetOwnerActor() && !actor->IsPendingKill() && std::find(out.begin(), out.end(), actor) == out.end())
      out.push_back(actor);
  }
}

void PlacedComponent::AddSocket(NameValue name, const Transform& relative) {
  // Names stay unique: adding a known name replaces its transform. Nothing is recomputed here, so
  // children on that socket follow at their next update.
  for (auto& socket : sockets_)
    if (socket.first == name) {
      socket.second = relative;
      return;
    }
  sockets_.emplace_back(name, relative);
}

bool PlacedComponent::DoesSocketExist(NameValue name) const {
  return std::any_of(sockets_.begin(), sockets_.end(), [name](const auto& s) { return s.first == name; });
}

Transform PlacedComponent::GetSocketTransform(NameValue name) const {
  if (!name.IsNone())
    for (const auto& socket : sockets_)
      if (socket.first == name) return socket.second * worldTransform_;
  return worldTransform_;
}

void PlacedComponent::SetFlagModeA(bool on, uint8_t mode) {
  if (mode != 1 && mode != 2) return;
  // The bit number is the mode: switching mode 2 off turns the initial 0x06 into 0x02. Both modes
  // drive the same visible switch, so the latest call decides it.
  flagModesA_ = static_cast<uint8_t>(on ? flagModesA_ | (1u << mode) : flagModesA_ & ~(1u << mode));
  SetVisibility(on, mode == 2);
}

void PlacedComponent::SetVisibility(bool visible, bool propagateToChildren) {
  visible_ = visible;
  if (propagateToChildren)
    for (PlacedComponent* child : GetAttachChildren()) child->SetVisibility(visible, true);
}

void PlacedComponent::SetHiddenInGame(bool hidden, bool propagateToChildren) {
  hiddenInGame_ = hidden;
  if (propagateToChildren)
    for (PlacedComponent* child : GetAttachChildren()) child->SetHiddenInGame(hidden, true);
}

void PlacedComponent::OnRegister() {
  Super::OnRegister();
  // The transform is brought up to date first, so the collision layer meets the component at its
  // real place. It counts as a teleport, since the component did not travel there.
  UpdateWorldTransform(true);
  if (WorldCollisionInterface* collision = CollisionOf(*this)) collision->OnComponentRegistered(*this);
}

void PlacedComponent::OnUnregister() {
  if (WorldCollisionInterface* collision = CollisionOf(*this)) collision->OnComponentUnregistered(*this);
  Super::OnUnregister();
}

void PlacedComponent::OnDestroyComponent() {
  // Each detach removes an entry from the child list, so the loop runs over a copy.
  const std::vector<PlacedComponent*> children = GetAttachChildren();
  for (PlacedComponent* child : children) child->DetachFromParent(DetachmentRules::KeepWorld());
  DetachFromParent(DetachmentRules::KeepWorld());
  Super::OnDestroyComponent();
}

GW_DESCRIBE_CLASS(PlacedComponent, d) {
  d.Member("CollisionEnabled", &PlacedComponent::collisionEnabled).Member("CollisionProfile", &PlacedComponent::collisionProfile);
}
