#pragma once
// Quaternion: a rotation as {x, y, z, w} (16 bytes). Operations that rotate expect a unit
// quaternion; FromAxisAngle, Rotation::ToQuaternion and the products of unit quaternions give
// one, and Normalized() repairs drift. a * b is the rotation b followed by a.
// The angle convention is that of Vector3.h and Rotation.h: a positive angle about Z turns X
// toward Y.
#include "runtime/math/Vector3.h"

struct Rotation;

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {}; }
  // A turn of degrees about the axis (normalised here; a zero axis gives the identity).
  static Quaternion FromAxisAngle(const Vector3& axis, float degrees);

  Quaternion operator*(const Quaternion& o) const;
  constexpr bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  constexpr bool operator!=(const Quaternion& o) const { return !(*this == o); }

  // The unit quaternion in this direction; the identity for a (nearly) zero one.
  Quaternion Normalized() const;
  bool IsNormalized(float tolerance = 1e-4f) const;
  // The inverse of a unit quaternion (its conjugate).
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // The same rotation (q and -q are one rotation), within the tolerance per component.
  bool Equals(const Quaternion& o, float tolerance = 1e-4f) const;
  // The angle in degrees of the turn from a to b (0 to 180).
  static float AngularDistance(const Quaternion& a, const Quaternion& b);

  Vector3 RotateVector(const Vector3& v) const;
  Vector3 UnrotateVector(const Vector3& v) const;
  Vector3 GetForwardVector() const { return RotateVector(Vector3::Forward()); }
  Vector3 GetRightVector() const { return RotateVector(Vector3::Right()); }
  Vector3 GetUpVector() const { return RotateVector(Vector3::Up()); }
  // The angles of this rotation, each in (-180, 180]. At pitch +-90 the roll is folded into the yaw.
  Rotation ToRotation() const;

  // Spherical interpolation along the shorter arc; the result is normalised.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float alpha);
};

static_assert(sizeof(Quaternion) == 16);
