#pragma once
// HidingSpotActor: a placed spot the stalker hides at. It offers two sides to stand behind (side
// 0 on its forward axis, side 1 opposite), each facing the spot, a usable test, and an occupied
// flag that takes the spot out of the stalker's search once set.
#include <cstdint>

#include "runtime/math/Transform.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class HidingSpotActor : public Actor {
  GW_CLASS(HidingSpotActor, Actor)

 public:
  // Raised once the spot is occupied.
  static inline const ScriptEvent<void()> SpotOccupied{"SpotOccupied"};

  HidingSpotActor();

  uint8_t Occupied = 0;
  // Ours: how far each side stands from the spot's centre.
  float SideDistance = 100.0f;
  // Level data can take a spot out of use without occupying it.
  bool Usable = true;

  // The transform of side 0 or 1 (any other index reads as 1): its location beside the spot,
  // its rotation looking at the spot.
  virtual Transform GetSideTransform(int32_t index) const;
  virtual bool IsUsable() const { return Usable; }
  // Occupied := 1, then SpotOccupied.
  void Occupy();
};
