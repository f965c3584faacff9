/*
 * Works out the arm's end on demand from the arm's world transform, distance and height, and
 * refreshes the attached children after each change, since distance and height are not part of
 * that transform.
 */
#include "runtime/world/CameraArmComponent.h"

#include <algorithm>

#include "runtime/math/Quaternion.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(CameraArmComponent, d) { (void)d; }

void CameraArmComponent::SetArmDistance(float distance) {
  armDistance_ = std::max(distance, 0.0f);
  MoveChildren();
}

void CameraArmComponent::SetHeight(float height) {
  height_ = height;
  MoveChildren();
}

void CameraArmComponent::MoveChildren() {
  for (PlacedComponent* child : GetAttachChildren()) child->UpdateWorldTransform();
}

bool CameraArmComponent::DoesSocketExist(NameValue name) const {
  return name == kArmEndSocket || PlacedComponent::DoesSocketExist(name);
}

// At the origin, level and facing +X, distance 300 and height 50 put the end at (-300, 0, 50).
Transform CameraArmComponent::GetSocketTransform(NameValue name) const {
  if (name != kArmEndSocket) return PlacedComponent::GetSocketTransform(name);
  const Transform& world = GetWorldTransform();
  // The end sits behind along the arm's own forward axis and above along the world's up axis.
  const Vector3 end = world.translation - GetForwardVector() * armDistance_ + Vector3(0.0f, 0.0f, height_);
  return Transform(world.rotation, end, world.scale);
}

void CameraArmComponent::TurnTowardPoint(const Vector3& point, float alpha) {
  const Vector3 direction = point - GetWorldLocation();
  // A point at the arm's own place gives no direction to face.
  if (direction.IsNearlyZero()) return;
  const Quaternion target = Rotation::FromDirection(direction).ToQuaternion();
  SetWorldRotation(Quaternion::Slerp(GetWorldQuaternion(), target, std::clamp(alpha, 0.0f, 1.0f)));
  MoveChildren();
}
