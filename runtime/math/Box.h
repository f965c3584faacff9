#pragma once
// Box: an axis-aligned box {min, max}; an empty box (valid false) grows from its first point.
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"

struct Box {
  Vector3 min;
  Vector3 max;
  bool valid = false;

  Box() = default;
  Box(const Vector3& min_, const Vector3& max_) : min(min_), max(max_), valid(true) {}
  static Box FromCenterAndExtent(const Vector3& center, const Vector3& extent) { return Box(center - extent, center + extent); }

  Box& operator+=(const Vector3& p) {
    if (!valid) {
      min = max = p;
      valid = true;
    } else {
      // As std::min and std::max pick (<algorithm> stays out of this widely included header).
      min = {p.x < min.x ? p.x : min.x, p.y < min.y ? p.y : min.y, p.z < min.z ? p.z : min.z};
      max = {max.x < p.x ? p.x : max.x, max.y < p.y ? p.y : max.y, max.z < p.z ? p.z : max.z};
    }
    return *this;
  }
  Box& operator+=(const Box& o) {
    if (o.valid) {
      *this += o.min;
      *this += o.max;
    }
    return *this;
  }

  Vector3 GetCenter() const { return (min + max) * 0.5f; }
  Vector3 GetExtent() const { return (max - min) * 0.5f; }
  bool IsInside(const Vector3& p) const {
    return valid && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  // The box around the eight corners moved by the transform.
  Box TransformBy(const Transform& t) const {
    Box out;
    if (!valid) return out;
    for (int i = 0; i < 8; ++i)
      out += t.TransformPosition({(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z});
    return out;
  }
};
