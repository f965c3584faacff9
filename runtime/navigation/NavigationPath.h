#pragma once
// NavigationPath: the answer of a path search: the corner points from the start to the end, both
// ends included. A partial path ends at the reachable point closest to the goal. Rejected means
// the path is no route to the goal: not found, or partial.
#include <vector>

#include "runtime/math/Vector3.h"

struct NavigationPath {
  std::vector<Vector3> points;
  bool partial = false;

  bool IsValid() const { return !points.empty(); }
  bool IsPartial() const { return partial; }
  bool IsRejected() const { return points.empty() || partial; }
  // Sum of the segment lengths.
  float GetLength() const {
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) length += Vector3::Distance(points[i - 1], points[i]);
    return length;
  }
};
