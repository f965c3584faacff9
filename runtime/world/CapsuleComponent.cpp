#include "runtime/world/CapsuleComponent.h"

#include <algorithm>
#include <cmath>

#include "runtime/reflect/Describe.h"

void CapsuleComponent::SetCapsuleSize(float radius, float halfHeight) {
  capsuleRadius = std::max(0.0f, radius);
  capsuleHalfHeight = std::max(capsuleRadius, halfHeight);
  NotifyShapeChanged();
}

float CapsuleComponent::GetScaledCapsuleRadius() const {
  const Vector3 s = GetWorldScale();
  return capsuleRadius * std::min(std::fabs(s.x), std::fabs(s.y));
}

float CapsuleComponent::GetScaledCapsuleHalfHeight() const { return capsuleHalfHeight * std::fabs(GetWorldScale().z); }

GW_DESCRIBE_CLASS(CapsuleComponent, d) {
  d.Member("CapsuleRadius", &CapsuleComponent::capsuleRadius).Member("CapsuleHalfHeight", &CapsuleComponent::capsuleHalfHeight);
}
