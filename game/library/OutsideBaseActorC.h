#pragma once
// OutsideBaseActorC: a placed walking figure of the runtime's character class that a default
// controller takes whether it was placed or spawned; its own data is zeroed for script.
#include <cstdint>

#include "runtime/world/Character.h"

class OutsideBaseActorC : public Character {
  GW_CLASS(OutsideBaseActorC, Character)

 public:
  OutsideBaseActorC();

  uint8_t Reserved[48] = {};
};
