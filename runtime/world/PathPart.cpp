/*
 * Measures a path of straight segments and finds the location, direction and rotation at a
 * distance along it. FindSegment walks the points on each query and turns the distance into a
 * segment and a fraction; the location is interpolated from these, and the rotation is built from
 * the direction. The work is done in component space, with the step to world space last.
 */
#include "runtime/world/PathPart.h"

#include <algorithm>

#include "runtime/reflect/Describe.h"

float PathPart::GetLength() const {
  float length = 0.0f;
  for (int32_t i = 1; i < points.Num(); ++i) length += Vector3::Distance(points[i - 1], points[i]);
  return length;
}

bool PathPart::FindSegment(float distance, int32_t& segment, float& alpha) const {
  if (points.Num() < 2) return false;
  float left = std::max(0.0f, distance);
  for (int32_t i = 1; i < points.Num(); ++i) {
    const float length = Vector3::Distance(points[i - 1], points[i]);
    // The last segment takes whatever is left, so distances past the end clamp to it.
    if (left < length || i == points.Num() - 1) {
      segment = i - 1;
      // With segments of 10 and 5, distance 12 leaves 2 for the second: segment 1, alpha 0.4. A
      // last segment without length gives 1 instead of dividing by zero.
      alpha = length > 0.0f ? std::min(1.0f, left / length) : 1.0f;
      return true;
    }
    left -= length;
  }
  return false;
}

Vector3 PathPart::GetLocationAtDistance(float distance, bool worldSpace) const {
  Vector3 local;
  int32_t segment = 0;
  float alpha = 0.0f;
  if (FindSegment(distance, segment, alpha)) local = Vector3::Lerp(points[segment], points[segment + 1], alpha);
  else if (points.Num() == 1) local = points[0];
  return worldSpace ? GetWorldTransform().TransformPosition(local) : local;
}

Vector3 PathPart::GetDirectionAtDistance(float distance, bool worldSpace) const {
  Vector3 local = Vector3::Forward();
  int32_t segment = 0;
  float alpha = 0.0f;
  if (FindSegment(distance, segment, alpha)) {
    // At the very end of a segment that has a next one, travel goes on along the next.
    if (alpha >= 1.0f && segment + 2 < points.Num()) ++segment;
    const Vector3 along = (points[segment + 1] - points[segment]).GetSafeNormal();
    // Two points in the same place give no direction, so forward is kept.
    if (!along.IsNearlyZero()) local = along;
  }
  return worldSpace ? GetWorldTransform().TransformVector(local).GetSafeNormal() : local;
}

Rotation PathPart::GetRotationAtDistance(float distance, bool worldSpace) const {
  return Rotation::FromDirection(GetDirectionAtDistance(distance, worldSpace));
}

GW_DESCRIBE_CLASS(PathPart, d) { d.Member("Points", &PathPart::points); }
