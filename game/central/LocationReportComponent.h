#pragma once
// LocationReportComponent: the component whose event reports a location with a value (a noise
// and its loudness); handlers bind to it by name. The alert object of an actor listens to it.
#include "game/base/NamedBindingList.h"
#include "runtime/math/Vector3.h"
#include "runtime/world/ActorComponent.h"

class LocationReportComponent : public ActorComponent {
  GW_CLASS(LocationReportComponent, ActorComponent)

 public:
  // The parameter block of the event: (location, value).
  struct ReportParameters {
    Vector3 Location;
    float Value = 0.0f;
  };

  NamedBindingList LocationReported;

  // Fires the event with the location and the value.
  void ReportLocation(const Vector3& location, float value);
};
