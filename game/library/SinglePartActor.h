#pragma once
// SinglePartActor: a placed prop that is one box (its root); script gives it its use.
#include "runtime/world/Actor.h"

class BoxVolume;

class SinglePartActor : public Actor {
  GW_CLASS(SinglePartActor, Actor)

 public:
  // The box's extent (d, e, f) (ours).
  static constexpr float kExtentX = 100.0f;
  static constexpr float kExtentY = 100.0f;
  static constexpr float kExtentZ = 50.0f;

  SinglePartActor();

  BoxVolume* Body = nullptr;  // owned sub-object, the root
};
