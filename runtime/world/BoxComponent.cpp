#include "runtime/world/BoxComponent.h"

#include "runtime/reflect/Describe.h"

void BoxComponent::SetBoxExtent(const Vector3& extent) {
  boxExtent = extent;
  NotifyShapeChanged();
}

GW_DESCRIBE_CLASS(BoxComponent, d) { d.Member("BoxExtent", &BoxComponent::boxExtent); }
