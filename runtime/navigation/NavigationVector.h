/*
 * Supplies Vector3 from the shared math header when the preprocessor finds it, and otherwise from
 * the small struct below; only one branch is compiled. The struct's named directions fix the axes
 * as x forward, y right and z up.
 */
#pragma once
// Until the math types land, the navigation layer carries its own three-float point.
#if __has_include("runtime/math/Vector3.h")
#include "runtime/math/Vector3.h"
#else
#include <cmath>
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Forward() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Right() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 0.0f, 1.0f}; }
  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // Exact comparison without tolerance: nearly equal points differ, and a point with a NaN
  // component does not equal even itself.
  constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  float Length2D() const { return std::sqrt(x * x + y * y); }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Length(); }
  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
};
#endif
