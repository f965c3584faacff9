#pragma once
// OutsideBaseActorA: a sized zone volume the run's start looks for and SpawnSizedVolumeActor
// places at a level piece; its box takes the size it is given.
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/PhysicsVolume.h"

class OutsideBaseActorA : public PhysicsVolume {
  GW_CLASS(OutsideBaseActorA, PhysicsVolume)

 public:
  // The default extent (c, c, b) (our choice).
  static constexpr float kDefaultWidth = 500.0f;
  static constexpr float kDefaultHeight = 100.0f;
  static constexpr uint8_t kModeFlagA = 0x2;

  OutsideBaseActorA();

  WeakObjectPtr<ObjectBase> Reference;
};
