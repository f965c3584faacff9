/*
 * Sets a box's half extent with a shape notice and scales it so that mirrored axes stay positive.
 */
#include "runtime/world/BoxComponent.h"

#include <cmath>

void BoxComponent::SetBoxExtent(const Vector3& extent) {
  boxExtent = extent;
  NotifyShapeChanged();
}

Vector3 BoxComponent::GetScaledBoxExtent() const {
  const Vector3 s = GetWorldScale();
  return {boxExtent.x * std::fabs(s.x), boxExtent.y * std::fabs(s.y), boxExtent.z * std::fabs(s.z)};
}
