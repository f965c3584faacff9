#pragma once
// PartsActorE: a box prop (extent (g, g, 50)) with a part attached to it; both parts take the
// shared setting the props give their collision (overlap events on). It never ticks.
#include <cstdint>

#include "runtime/world/Actor.h"

class BoxVolume;
class PlacedComponent;

class PartsActorE : public Actor {
  GW_CLASS(PartsActorE, Actor)

 public:
  static constexpr float kBoxWidth = 75.0f;  // g (ours)
  static constexpr float kBoxHeight = 50.0f;

  PartsActorE();

  int32_t Count = 0;
  uint8_t Enabled = 1;

  BoxVolume* Body = nullptr;  // owned sub-object, the root
  PlacedComponent* Part = nullptr;  // owned sub-object
};
