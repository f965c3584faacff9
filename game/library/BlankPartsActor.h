#pragma once
// BlankPartsActor: a placed actor that carries its defaults for script and does nothing of its
// own; it ticks (the per-frame flag is set) with the runtime's update only.
#include <cstdint>

#include "runtime/world/Actor.h"

class BlankPartsActor : public Actor {
  GW_CLASS(BlankPartsActor, Actor)

 public:
  BlankPartsActor();

  uint64_t Words[7] = {0, 0, 0, 0, 0, 0, 0};
  float Reach = 1100.0f;
  int32_t CountA = 0;
  int32_t CountB = 0;
  int32_t Reserved[4] = {0, 0, 0, 0};
};
