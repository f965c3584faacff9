/*
 * Sets a capsule's local sizes and derives its world-scale sizes, holding the half height at or
 * above the radius in both.
 */
#include "runtime/world/RoundVolume.h"

#include <algorithm>
#include <cmath>

#include "runtime/reflect/Describe.h"

void RoundVolume::SetCapsuleSize(float radius, float halfHeight) {
  capsuleRadius = std::max(0.0f, radius);
  // Compares with the radius already clamped: (30, 10) is stored as 30 and 30, a sphere.
  capsuleHalfHeight = std::max(capsuleRadius, halfHeight);
  NotifyShapeChanged();
}

float RoundVolume::GetScaledCapsuleRadius() const {
  const Vector3 s = GetWorldScale();
  return capsuleRadius * std::min({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

float RoundVolume::GetScaledCapsuleHalfHeight() const {
  return std::max(capsuleHalfHeight * std::fabs(GetWorldScale().z), GetScaledCapsuleRadius());
}

GW_DESCRIBE_CLASS(RoundVolume, d) {
  d.Member("CapsuleRadius", &RoundVolume::capsuleRadius).Member("CapsuleHalfHeight", &RoundVolume::capsuleHalfHeight);
}
