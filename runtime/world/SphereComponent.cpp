/*
 * Stores a sphere's radius and derives its scaled size from the world scale.
 */
#include "runtime/world/SphereComponent.h"

#include <algorithm>
#include <cmath>

#include "runtime/reflect/Describe.h"

void SphereComponent::SetSphereRadius(float radius) {
  sphereRadius = radius;
  NotifyShapeChanged();
}

float SphereComponent::GetScaledSphereRadius() const {
  const Vector3 s = GetWorldScale();
  // Mirrored axes count by magnitude: radius 32 at scale (2, -0.5, 3) gives 16.
  return sphereRadius * std::min({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

GW_DESCRIBE_CLASS(SphereComponent, d) { d.Member("SphereRadius", &SphereComponent::sphereRadius); }
