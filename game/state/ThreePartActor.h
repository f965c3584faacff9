#pragma once
// ThreePartActor: a path mover. StartMove takes a path (start first) and moves the moving part
// backwards along it, from the path's end to its start, along the path part or straight from
// point to point, at the speed that makes the whole path take TravelTime. On arrival it gives
// itself a life span and tells the local player's character, when that is a moving shape actor,
// through its script event. The per-frame update is off until a move starts.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/math/Vector3.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class PathPart;

class ThreePartActor : public Actor {
  GW_CLASS(ThreePartActor, Actor)

 public:
  ThreePartActor();

  // Ours: the least speed, the unit of the segment time, and the life span after arrival in
  // travel times.
  static constexpr float kMinSpeed = 50.0f;
  static constexpr float kSegmentUnit = 1.0f;
  static constexpr float kLifeSpanFactor = 2.0f;

  PlacedComponent* RootPart = nullptr;  // owned sub-object
  PlacedComponent* MovingPart = nullptr;  // owned sub-object
  uint8_t UsePathPart = 1;
  PathPart* Path = nullptr;  // owned sub-object
  float TravelTime = 2.0f;
  DynamicArray<Vector3> Points;
  float Speed = 250.0f;
  uint8_t Moving = 0;
  float SegmentTime = -1.0f;
  float SegmentElapsed = 0.0f;
  int32_t PointIndex = -1;
  float DistanceLeft = 0.0f;

  // The event raised on the player's moving shape actor when a mover arrives.
  static inline const ScriptEvent<void(Actor*)> OnMoverArrived{"OnMoverArrived", {"Mover"}};

  virtual void StartMove(const DynamicArray<Vector3>& newPoints);
  // The path's length (the path part's, or the straight sum) over the divisor.
  float GetPathLength(float divisor) const;
  void Tick(float deltaSeconds) override;

 private:
  void Arrive();
};
