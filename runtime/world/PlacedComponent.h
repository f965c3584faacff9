#pragma once
// PlacedComponent: a component with a transform relative to its attach parent (or to the world
// when it has none). The world transform is kept up to date: every change of a relative value,
// and every move of a parent, recomputes it down the attachment tree (children follow parents).
//
// Attachment (AttachmentRules.h): AttachTo refuses a null parent, the component itself and any
// parent that is attached (at any depth) below this component, since that would make a cycle.
// A socket name places the component on the parent's socket (the parent's own transform when the
// parent has no socket of that name).
//
// Visibility: visible (SetVisibility) and hidden in game (SetHiddenInGame) are two switches, each
// passed down to the attached children on request. Bounds come from GetLocalBounds (none for a
// plain placed component), moved by the world transform.
#include <utility>
#include <vector>

#include "runtime/math/Box.h"
#include "runtime/math/Quaternion.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/ActorComponent.h"
#include "runtime/world/AttachmentRules.h"

struct HitResult;

class PlacedComponent : public ActorComponent {
  GW_CLASS(PlacedComponent, ActorComponent)

 public:
  PlacedComponent();
  ~PlacedComponent() override;

  // Bits owners keep on the component they place their actor by (a ride sets bit 3 while it
  // carries a character); the runtime reads none of them.
  uint8_t placementFlags = 0;
  // The component's render marking (an outline a renderer may draw around it): one flag in each
  // of two flag words, which owners switch together.
  bool renderMarkedA = false;
  bool renderMarkedB = false;

  // --- Relative placement
  const Vector3& GetRelativeLocation() const { return relativeLocation_; }
  const Rotation& GetRelativeRotation() const { return relativeRotation_; }
  const Vector3& GetRelativeScale() const { return relativeScale_; }
  Transform GetRelativeTransform() const { return Transform(relativeRotation_, relativeLocation_, relativeScale_); }
  void SetRelativeLocation(const Vector3& location);
  void SetRelativeRotation(const Rotation& rotation);
  void SetRelativeScale(const Vector3& scale);
  void SetRelativeTransform(const Transform& transform);
  // Location and rotation at once; the angles are brought into (-180, 180] first.
  void PlaceAt(const Vector3& location, const Rotation& rotation);
  void AddRelativeLocation(const Vector3& delta) { SetRelativeLocation(relativeLocation_ + delta); }
  void AddRelativeRotation(const Rotation& delta) { SetRelativeRotation(relativeRotation_ + delta); }

  // --- World placement
  const Transform& GetWorldTransform() const { return worldTransform_; }
  Vector3 GetWorldLocation() const { return worldTransform_.translation; }
  // The world rotation as angles: taken from the quaternion, kept until the transform changes.
  Rotation GetWorldRotation() const;
  Quaternion GetWorldQuaternion() const { return worldTransform_.rotation; }
  Vector3 GetWorldScale() const { return worldTransform_.scale; }
  Vector3 GetForwardVector() const { return worldTransform_.rotation.GetForwardVector(); }
  Vector3 GetRightVector() const { return worldTransform_.rotation.GetRightVector(); }
  Vector3 GetUpVector() const { return worldTransform_.rotation.GetUpVector(); }
  // Each sets the relative value that puts the component there under its current parent.
  // SetWorldLocation with sweep asks the collision layer and stops at the first blocking hit
  // (filled into hit when given); answers false when the move was stopped short.
  bool SetWorldLocation(const Vector3& location, bool sweep = false, HitResult* hit = nullptr, bool teleport = false);
  void SetWorldRotation(const Rotation& rotation) { SetWorldRotation(rotation.ToQuaternion()); }
  void SetWorldRotation(const Quaternion& rotation);
  void SetWorldScale(const Vector3& scale);
  void SetWorldTransform(const Transform& transform);

  // --- Attachment
  bool AttachTo(PlacedComponent* parent, const AttachmentRules& rules, NameValue socket = NameValue());
  // In a constructor: links under the parent keeping the relative values (nothing is registered
  // yet). Refused like AttachTo.
  bool AttachInConstructor(PlacedComponent* parent, NameValue socket = NameValue());
  void DetachFromParent(const DetachmentRules& rules = DetachmentRules::KeepWorld());
  // Parent and children still answer while they are marked for destruction and not yet freed.
  PlacedComponent* GetAttachParent() const { return attachParent_.GetEvenIfDestroying(); }
  NameValue GetAttachSocketName() const { return attachSocket_; }
  std::vector<PlacedComponent*> GetAttachChildren() const;
  // All components attached below this one, depth first.
  void CollectChildComponents(std::vector<PlacedComponent*>& out) const;
  // The attached children of the class (a subclass counts), directly or at any depth.
  void CollectChildrenOfClass(const ClassRecord* cls, std::vector<PlacedComponent*>& out, bool allDescendants = false) const;
  // Whether this component hangs (at any depth) below the other.
  bool IsAttachedTo(const PlacedComponent* other) const;
  // The actors (other than the owner) whose components are attached directly to this one.
  void CollectAttachedActors(std::vector<Actor*>& out) const;

  // --- Sockets: named transforms relative to the component
  void AddSocket(NameValue name, const Transform& relative);
  virtual bool DoesSocketExist(NameValue name) const;
  // The socket's world transform; the component's own for none or an unknown name.
  virtual Transform GetSocketTransform(NameValue name) const;
  Vector3 GetSocketLocation(NameValue name) const { return GetSocketTransform(name).translation; }
  Rotation GetSocketRotation(NameValue name) const { return GetSocketTransform(name).GetRotation(); }

  // --- Visibility
  void SetVisibility(bool visible, bool propagateToChildren = false);
  bool IsVisible() const { return visible_; }
  void SetHiddenInGame(bool hidden, bool propagateToChildren = false);
  bool IsHiddenInGame() const { return hiddenInGame_; }
  // Visibility modes by number: mode 1 is the component's own visibility, mode 2 its visibility
  // with every attached child's. Each mode keeps its last value (GetFlagModeA).
  void SetFlagModeA(bool on, uint8_t mode);
  bool GetFlagModeA(uint8_t mode) const { return mode < 8 && (flagModesA_ & (1u << mode)) != 0; }

  // --- Collision and bounds (the collision layer reads these)
  bool collisionEnabled = false;
  NameValue collisionProfile;
  virtual Box GetLocalBounds() const { return Box(); }
  Box GetWorldBounds() const { return GetLocalBounds().TransformBy(worldTransform_); }

  // Recomputes the world transform from the parent and the relative values, then the children's.
  void UpdateWorldTransform(bool teleport = false);

 protected:
  // After each change of the world transform (the children follow after).
  virtual void OnWorldTransformChanged() {}

  void OnRegister() override;
  void OnUnregister() override;
  // The children stay where they are in the world; the component leaves its parent.
  void OnDestroyComponent() override;

 private:
  bool CanAttachTo(const PlacedComponent* parent) const;
  Transform GetParentTransform() const;
  void Unlink();

  Vector3 relativeLocation_;
  Rotation relativeRotation_;
  Vector3 relativeScale_ = Vector3::One();
  Transform worldTransform_;
  mutable Rotation worldRotationCache_;
  mutable bool worldRotationStale_ = true;
  // Attachment crosses actors, so both directions are weak; a freed partner reads null.
  WeakObjectPtr<PlacedComponent> attachParent_;
  NameValue attachSocket_;
  std::vector<WeakObjectPtr<PlacedComponent>> attachChildren_;
  void LeaveParentList();  // takes this component out of its parent's list of children
  std::vector<std::pair<NameValue, Transform>> sockets_;
  bool visible_ = true;
  bool hiddenInGame_ = false;
  uint8_t flagModesA_ = 0x06;  // modes 1 and 2 start on: a new component is visible
};
