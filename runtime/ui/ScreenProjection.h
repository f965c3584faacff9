#pragma once
// ScreenProjection: the view a player's screen shows the world through, headless a fixed camera
// (a location, a rotation and a horizontal field of view) until the player's view sets it.
// Project maps a world point to screen pixels (not viewport-relative) and its depth along the
// view; a depth at or below kNearDepth means the point is behind the view.
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/ui/WidgetGeometry.h"

struct ProjectedPoint {
  float X = 0;
  float Y = 0;
  float Depth = 0;
};

struct ScreenProjection {
  static constexpr float kNearDepth = 1.0f;  // world units, our choice

  Vector3 ViewLocation;
  Rotation ViewRotation;
  float FieldOfViewDegrees = 90;  // horizontal, our default
  WidgetVector2 ScreenSize{1280, 720};

  ProjectedPoint Project(const Vector3& world) const;
  // The screen point of a world point in front of the view; false (point unchanged) behind it.
  bool ProjectWorldToScreen(const Vector3& world, WidgetVector2& screen) const;
};
