#pragma once
// PlainRoot: the plain root component: a placed component with nothing of its own, for actors
// whose root only gives them a place.
#include "runtime/world/PlacedComponent.h"

class PlainRoot : public PlacedComponent {
  GW_CLASS(PlainRoot, PlacedComponent)
};
