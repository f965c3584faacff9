#pragma once
// PhysicsVolume: a box-shaped zone of the level that changes how characters inside it move.
// Flag bit 0 marks a fluid: a character whose centre is inside moves in the flagged-volume mode
// (4). Kind 7 is a drag zone: its drag factor slows movement. A damaging class (with its
// parameter) is kept for the game to apply. A point is inside when it lies within the box's
// centre +- scaled extent, bounds included (the box is taken axis-aligned).
#include <cstdint>

#include "runtime/world/Actor.h"

class BoxVolume;
struct ClassRecord;

class PhysicsVolume : public Actor {
  GW_CLASS(PhysicsVolume, Actor)

 public:
  static constexpr uint8_t kFluidFlag = 0x1;
  static constexpr uint8_t kDragKind = 7;

  PhysicsVolume();

  BoxVolume* GetVolumeBox() const { return box_; }
  bool EncompassesPoint(const Vector3& point) const;
  bool IsFluid() const { return (volumeFlags & kFluidFlag) != 0; }

  uint8_t volumeFlags = 0;
  uint8_t volumeKind = 0;
  float dragFactor = 0.3f;  // ours: fluid friction, per second
  ClassRecord* damagingClass = nullptr;
  float damageParameter = 0.0f;
  int32_t priority = 0;  // the higher one wins where volumes overlap

 private:
  BoxVolume* box_ = nullptr;  // owned default sub-object
};
