#pragma once
// SinglePartActorL: a placed actor on a plain root with zeroed data for script.
#include <cstdint>

#include "runtime/world/Actor.h"

class PlainRoot;

class SinglePartActorL : public Actor {
  GW_CLASS(SinglePartActorL, Actor)

 public:
  SinglePartActorL();

  uint8_t Reserved[32] = {};
  uint64_t Value = 0;

  PlainRoot* Root = nullptr;  // owned sub-object
};
