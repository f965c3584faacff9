/*
 * Refreshes the wrapped rotation and its quaternion together, after the base class has handled the
 * transform change; an equal rotation ends the update early.
 */
#include "game/library/RotationCachePart.h"

#include "runtime/reflect/Describe.h"

void RotationCachePart::RotationCacheUpdate() {
  const Rotation& relative = GetRelativeRotation();
  if (relative == cachedRotation_) return;
  cachedRotation_ = relative.Normalized();
  cachedQuaternion_ = cachedRotation_.ToQuaternion();
}

void RotationCachePart::OnWorldTransformChanged() {
  Super::OnWorldTransformChanged();
  RotationCacheUpdate();
}

GW_DESCRIBE_CLASS(RotationCachePart, d) { (void)d; }
