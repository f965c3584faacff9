#pragma once
// StationSubObject: the part of an operated station that takes a step each time the player
// leaves a seat whose seat option asks for it. The step is counted and told to its handlers, so
// a level's script can move the station on (a new drawing, a door opened) after each sitting.
#include <cstdint>

#include "game/base/NamedBindingList.h"
#include "runtime/world/PlacedComponent.h"

class StationSubObject : public PlacedComponent {
  GW_CLASS(StationSubObject, PlacedComponent)

 public:
  int32_t StepCount = 0;
  NamedBindingList StepHandlers;  // told the new step count

  void Step();
};
