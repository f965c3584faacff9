#pragma once
// Rotation: three angles in degrees (12 bytes): pitch (about Y), yaw (about Z), roll (about X).
// Applied to a vector as roll first, then pitch, then yaw, in the frame of Vector3.h: positive
// yaw turns X toward Y, positive pitch turns X toward Z, positive roll turns Y toward -Z.
// Angles are kept as given; Normalized() brings each into (-180, 180].
#include "runtime/math/Vector3.h"

struct Quaternion;

struct Rotation {
  float pitch = 0.0f;
  float yaw = 0.0f;
  float roll = 0.0f;

  constexpr Rotation() = default;
  constexpr Rotation(float pitch_, float yaw_, float roll_) : pitch(pitch_), yaw(yaw_), roll(roll_) {}

  static constexpr Rotation Zero() { return {}; }

  constexpr Rotation operator+(const Rotation& o) const { return {pitch + o.pitch, yaw + o.yaw, roll + o.roll}; }
  constexpr Rotation operator-(const Rotation& o) const { return {pitch - o.pitch, yaw - o.yaw, roll - o.roll}; }
  constexpr Rotation operator*(float s) const { return {pitch * s, yaw * s, roll * s}; }
  Rotation& operator+=(const Rotation& o) { pitch += o.pitch; yaw += o.yaw; roll += o.roll; return *this; }
  constexpr bool operator==(const Rotation& o) const { return pitch == o.pitch && yaw == o.yaw && roll == o.roll; }
  constexpr bool operator!=(const Rotation& o) const { return !(*this == o); }

  // An angle brought into (-180, 180] degrees.
  static float NormalizeAxis(float degrees);
  // An angle brought into [0, 360) degrees.
  static float ClampAxis(float degrees);
  Rotation Normalized() const { return {NormalizeAxis(pitch), NormalizeAxis(yaw), NormalizeAxis(roll)}; }
  // Equal angles after normalising, each within the tolerance in degrees.
  bool Equals(const Rotation& o, float tolerance = 1e-3f) const;
  bool IsNearlyZero(float tolerance = 1e-3f) const { return Equals(Zero(), tolerance); }

  Quaternion ToQuaternion() const;
  // The rotated X, Y and Z axes (unit vectors).
  Vector3 GetForwardVector() const;
  Vector3 GetRightVector() const;
  Vector3 GetUpVector() const;
  Vector3 RotateVector(const Vector3& v) const;
  Vector3 UnrotateVector(const Vector3& v) const;
  // The rotation that undoes this one.
  Rotation GetInverse() const;

  // Per axis along the shorter way round; alpha 0 gives a, 1 gives b (normalised).
  static Rotation Lerp(const Rotation& a, const Rotation& b, float alpha);
  // The rotation that turns X into the direction (roll 0); zero for a zero direction.
  static Rotation FromDirection(const Vector3& direction);
};

static_assert(sizeof(Rotation) == 12);

// The rotation that faces along a direction, whatever its length (Rotation::FromDirection): the
// names under which the game's callers ask for it.
inline Rotation DirectionToRotation(const Vector3& direction) { return Rotation::FromDirection(direction); }
inline Rotation RotationOpA(const Vector3& direction) { return Rotation::FromDirection(direction); }
