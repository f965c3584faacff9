#pragma once
// ThresholdTableActor: a round prop with a marker part whose distance and timing thresholds the
// chain-hopping effect reads; its members are data for that effect and for script.
#include <cstdint>

#include "runtime/world/Actor.h"

class PlacedComponent;
class RoundVolume;

class ThresholdTableActor : public Actor {
  GW_CLASS(ThresholdTableActor, Actor)

 public:
  ThresholdTableActor();

  float Radius = 50.0f;
  int32_t Index = -1;
  float NearA = 100.0f;
  float FarA = 250.0f;
  float NearB = 100.0f;
  float FarB = 250.0f;
  float Fraction = 0.6f;
  float Step = 0.1f;
  float RiseA = 20.0f;
  float RiseB = 20.0f;
  float Interval = 10.0f;
  uint8_t Reserved[25] = {};
  uint64_t Values[2] = {0, 0};
  float ReachA = 150.0f;
  float ReachB = 150.0f;

  RoundVolume* Body = nullptr;  // the root

  // The body's two sizes: the height becomes b, the radius grows to a but never shrinks.
  void SetSizePair(float a, float b);
  PlacedComponent* Marker = nullptr;
};
