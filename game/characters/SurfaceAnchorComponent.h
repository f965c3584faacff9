#pragma once
// SurfaceAnchorComponent: the marker the motion component places on its shape or hangs on a
// carrier, so that the carrier's motion since the last frame can be read from it.
#include "runtime/world/PlacedComponent.h"

class SurfaceAnchorComponent : public PlacedComponent {
  GW_CLASS(SurfaceAnchorComponent, PlacedComponent)
};
