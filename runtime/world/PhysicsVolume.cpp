/*
 * Builds the volume round one box, made in the constructor as the actor's root, and tests points
 * against that box's current place and scaled extent. With centre x 100 and extent 50, both 50 and
 * 150 are inside.
 */
#include "runtime/world/PhysicsVolume.h"

#include "runtime/object/Objects.h"
#include "runtime/world/BoxVolume.h"

PhysicsVolume::PhysicsVolume() {
  box_ = CreateDefaultSubobject<BoxVolume>(NameValue("VolumeBox"));
  box_->SetCollisionProfileName(NameValue("Trigger"));
  AssignRootComponent(box_);
}

bool PhysicsVolume::EncompassesPoint(const Vector3& point) const {
  if (!box_) return false;
  const Vector3 centre = box_->GetWorldLocation();
  const Vector3 extent = box_->GetScaledBoxExtent();
  return point.x >= centre.x - extent.x && point.x <= centre.x + extent.x && point.y >= centre.y - extent.y &&
         point.y <= centre.y + extent.y && point.z >= centre.z - extent.z && point.z <= centre.z + extent.z;
}
