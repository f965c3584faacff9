/*
 * Changes a box's half extent with a shape notice, scales it by the absolute world scale and
 * registers the field as "BoxExtent".
 */
#include "runtime/world/BoxVolume.h"

#include <cmath>

#include "runtime/reflect/Describe.h"

void BoxVolume::SetBoxExtent(const Vector3& extent) {
  boxExtent = extent;
  NotifyShapeChanged();
}

Vector3 BoxVolume::GetScaledBoxExtent() const {
  const Vector3 s = GetWorldScale();
  return {boxExtent.x * std::fabs(s.x), boxExtent.y * std::fabs(s.y), boxExtent.z * std::fabs(s.z)};
}

GW_DESCRIBE_CLASS(BoxVolume, d) { d.Member("BoxExtent", &BoxVolume::boxExtent); }
