/*
 * Projects world points to pixels as a pinhole camera does: the point is turned into the view's
 * axes, then scaled by focal length over depth.
 */
#include "runtime/ui/ScreenProjection.h"

#include <cmath>

#include "runtime/math/Quaternion.h"

ProjectedPoint ScreenProjection::Project(const Vector3& world) const {
  const Vector3 local = ViewRotation.ToQuaternion().UnrotateVector(world - ViewLocation);
  ProjectedPoint point;
  point.Depth = local.x;
  const float depth = std::fabs(local.x) > 1e-6f ? local.x : 1e-6f;
  // At 1280 pixels and 90 degrees this is 640, so a local point (100, 50, 0) lands at X = 640 +
  // 0.5 * 640 = 960.
  const float focal = ScreenSize.X * 0.5f / std::tan(FieldOfViewDegrees * 0.5f * 3.14159265358979f / 180.0f);
  point.X = ScreenSize.X * 0.5f + local.y / depth * focal;
  point.Y = ScreenSize.Y * 0.5f - local.z / depth * focal;
  return point;
}

bool ScreenProjection::ProjectWorldToScreen(const Vector3& world, WidgetVector2& screen) const {
  const ProjectedPoint point = Project(world);
  if (point.Depth <= kNearDepth) return false;
  screen = {point.X, point.Y};
  return true;
}
