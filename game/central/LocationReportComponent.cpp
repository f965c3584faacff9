/*
 * Packs a location and a value into a block that lives for the call and broadcasts it to the
 * handlers bound by name.
 */
#include "game/central/LocationReportComponent.h"

#include "game/base/NamedBindingListReflection.h"
#include "runtime/reflect/Describe.h"

void LocationReportComponent::ReportLocation(const Vector3& location, float value) {
  ReportParameters parameters{location, value};
  BroadcastNamedBindings(LocationReported, &parameters);
}

GW_DESCRIBE_CLASS(LocationReportComponent, d) { d.Member("LocationReported", &LocationReportComponent::LocationReported); }
