#pragma once
// NavigationBox: one box of collision geometry as the navigation build sees it: a centre, half
// extents along its own three axes, and those axes (unit vectors, world space). An axis-aligned
// box keeps the world axes. Levels hand their collision boxes to the navigation data in this form.
#include "runtime/math/Vector3.h"

struct NavigationBox {
  Vector3 center;
  Vector3 halfExtent;
  Vector3 axisX = Vector3::Forward();
  Vector3 axisY = Vector3::Right();
  Vector3 axisZ = Vector3::Up();

  bool operator==(const NavigationBox&) const = default;

  static NavigationBox FromMinMax(const Vector3& min, const Vector3& max) {
    NavigationBox box;
    box.center = (min + max) * 0.5f;
    box.halfExtent = (max - min) * 0.5f;
    return box;
  }

  // The eight corners; bit 0 of the index picks +X, bit 1 +Y, bit 2 +Z.
  Vector3 Corner(int index) const {
    const float sx = (index & 1) ? halfExtent.x : -halfExtent.x;
    const float sy = (index & 2) ? halfExtent.y : -halfExtent.y;
    const float sz = (index & 4) ? halfExtent.z : -halfExtent.z;
    return center + axisX * sx + axisY * sy + axisZ * sz;
  }
};
