#include "runtime/world/BoxVolume.h"

#include "runtime/reflect/Describe.h"

void BoxVolume::SetBoxExtent(const Vector3& extent) {
  boxExtent = extent;
  NotifyShapeChanged();
}

GW_DESCRIBE_CLASS(BoxVolume, d) { d.Member("BoxExtent", &BoxVolume::boxExtent); }
