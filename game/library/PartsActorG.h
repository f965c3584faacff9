#pragma once
// PartsActorG: a path ride prop: a path part with a box volume at each end. At the start of play
// the ends move to the path's first and last point; the ride along the path reads its speed.
#include <cstdint>

#include "runtime/math/Vector3.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class PathPart;

class PartsActorG : public Actor {
  GW_CLASS(PartsActorG, Actor)

 public:
  PartsActorG();

  float Speed = 200.0f;
  float SpeedScale = 1.0f;
  Vector3 OccupantOffset;
  uint8_t Locked = 0;
  float Distance = 0.0f;

  PathPart* Path = nullptr;
  BoxVolume* FirstEnd = nullptr;
  BoxVolume* SecondEnd = nullptr;

  void OnStartPlay() override;
  // The end nearer to the point; the second end when both are equally far.
  BoxVolume* GetNearerEnd(const Vector3& point) const;
};
