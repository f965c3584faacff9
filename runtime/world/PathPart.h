#pragma once
// PathPart: a path through points given relative to the component; between points the path is
// straight. Distances run along the path from the first point (0) to the last (GetLength).
// Queries in world space follow the component's world transform; a distance outside 0..length is
// clamped. A path of one point is that point; without points everything is the component's own
// location and forward direction.
#include "core/DynamicArray.h"
#include "runtime/world/PlacedComponent.h"

class PathPart : public PlacedComponent {
  GW_CLASS(PathPart, PlacedComponent)

 public:
  DynamicArray<Vector3> points;  // relative to the component

  float GetLength() const;
  Vector3 GetLocationAtDistance(float distance, bool worldSpace = true) const;
  // The unit direction of travel there (the segment's; at a shared point, the later segment's).
  Vector3 GetDirectionAtDistance(float distance, bool worldSpace = true) const;
  // The rotation that faces the direction there (roll 0).
  Rotation GetRotationAtDistance(float distance, bool worldSpace = true) const;

 private:
  // The segment index and the fraction along it at the distance; false without a segment.
  bool FindSegment(float distance, int32_t& segment, float& alpha) const;
};
