#pragma once
// Small vector tests the navigation and AI layers share.
#include <cmath>

#include "runtime/math/Vector3.h"

inline bool IsFiniteVector(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Distance seen from above (x and y only).
inline float HorizontalDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.y - b.y); }
