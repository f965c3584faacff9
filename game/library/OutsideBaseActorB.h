#pragma once
// OutsideBaseActorB: a value-blend zone. A character with its zone blend enabled has its zone
// value blended over BlendTime to ZoneValue (less its own offset unless Absolute) on entering,
// and back to 0 on leaving; set at once when the world has no entry list to blend on.
#include <cstdint>

#include "runtime/world/PhysicsVolume.h"

class ShapeComponent;

class OutsideBaseActorB : public PhysicsVolume {
  GW_CLASS(OutsideBaseActorB, PhysicsVolume)

 public:
  // The blend's easing kind (the entry list's mode 2).
  static constexpr uint8_t kBlendMode = 2;

  OutsideBaseActorB();

  float ZoneValue = 120.0f;
  uint8_t Absolute = 0;
  float BlendTime = 1.0f;

  void OnEnter(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  void OnLeave(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);

 private:
  void BlendTo(Actor* other, bool entering);
};
