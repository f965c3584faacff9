/*
 * Stores the capsule's two sizes, tells the shape of changes and scales both by the smallest
 * absolute axis, so mirroring never makes them negative.
 */
#include "runtime/world/CapsuleComponent.h"

#include <algorithm>
#include <cmath>

#include "runtime/reflect/Describe.h"

namespace {

float SmallestAxis(const Vector3& s) { return std::min({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

}  // namespace

void CapsuleComponent::SetCapsuleSize(float radius, float halfHeight) {
  // Sizes are kept as given (a zero or broken size makes the shape collide with nothing).
  capsuleRadius = radius;
  // Radius 50 with half height 30 stores 50. The comparison is skipped for broken sizes, so they
  // stay broken.
  capsuleHalfHeight = std::isfinite(halfHeight) && std::isfinite(radius) ? std::max(radius, halfHeight) : halfHeight;
  NotifyShapeChanged();
}

float CapsuleComponent::GetScaledCapsuleRadius() const { return capsuleRadius * SmallestAxis(GetWorldScale()); }
float CapsuleComponent::GetScaledCapsuleHalfHeight() const { return capsuleHalfHeight * SmallestAxis(GetWorldScale()); }

GW_DESCRIBE_CLASS(CapsuleComponent, d) {
  d.Member("CapsuleRadius", &CapsuleComponent::capsuleRadius).Member("CapsuleHalfHeight", &CapsuleComponent::capsuleHalfHeight);
}
