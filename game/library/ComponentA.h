#pragma once
// ComponentA: a use point on an actor, identified by its name, with a used flag; items look their
// use points up by name or by nearness.
#include <cstdint>

#include "runtime/object/NameValue.h"
#include "runtime/world/PlacedComponent.h"

class ComponentA : public PlacedComponent {
  GW_CLASS(ComponentA, PlacedComponent)

 public:
  NameValue PointName;
  uint64_t Reserved = 0;
  uint8_t Used = 0;
};
