#include "runtime/world/BoxVolume.h"

#include <cmath>

void BoxVolume::SetBoxExtent(const Vector3& extent) {
  boxExtent = extent;
  NotifyShapeChanged();
}

Vector3 BoxVolume::GetScaledBoxExtent() const {
  const Vector3 s = GetWorldScale();
  return {boxExtent.x * std::fabs(s.x), boxExtent.y * std::fabs(s.y), boxExtent.z * std::fabs(s.z)};
}
