#pragma once
// Vector3: three floats (12 bytes), a point or a direction in world units.
//
// The axis convention of the whole program (one place, here): X points forward, Y to the right,
// Z up. That frame is left-handed. Cross keeps the plain formula, so Cross(X, Y) = Z.
// Rotations (Rotation.h) are in degrees: positive yaw turns X toward Y (clockwise seen from
// above), positive pitch turns X toward Z (nose up), positive roll turns Y toward -Z (the
// right side goes down).
#include "runtime/math/ScalarMath.h"

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr explicit Vector3(float all) : x(all), y(all), z(all) {}

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Forward() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Right() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 0.0f, 1.0f}; }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // Component-wise product (scales).
  constexpr Vector3 operator*(const Vector3& o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
  constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }

  float Length() const { return SqrtF(x * x + y * y + z * z); }
  constexpr float LengthSquared() const { return x * x + y * y + z * z; }
  float Length2D() const { return SqrtF(x * x + y * y); }
  bool IsNearlyZero(float tolerance = 1e-4f) const {
    return AbsF(x) <= tolerance && AbsF(y) <= tolerance && AbsF(z) <= tolerance;
  }
  bool Equals(const Vector3& o, float tolerance = 1e-4f) const {
    return AbsF(x - o.x) <= tolerance && AbsF(y - o.y) <= tolerance && AbsF(z - o.z) <= tolerance;
  }
  // The unit vector in this direction; zero for a (nearly) zero vector.
  Vector3 GetSafeNormal(float tolerance = 1e-8f) const {
    const float square = LengthSquared();
    if (square <= tolerance) return Zero();
    return *this * (1.0f / SqrtF(square));
  }
  // Component-wise division that leaves a component whose divisor is (nearly) zero at 0.
  Vector3 SafeDivide(const Vector3& divisor, float tolerance = 1e-8f) const {
    auto part = [tolerance](float a, float b) { return AbsF(b) <= tolerance ? 0.0f : a / b; };
    return {part(x, divisor.x), part(y, divisor.y), part(z, divisor.z)};
  }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Length(); }
  static constexpr float DistanceSquared(const Vector3& a, const Vector3& b) { return (a - b).LengthSquared(); }
  // a at alpha 0, b at alpha 1 (not clamped).
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float alpha) { return a + (b - a) * alpha; }
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

static_assert(sizeof(Vector3) == 12);
