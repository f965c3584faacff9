#pragma once
// Transform: rotation, translation and scale (48 bytes, 16-byte aligned). A point is scaled,
// then rotated, then translated. a * b applies a first, then b: a component's world transform
// is its relative transform * its parent's world transform. With non-uniform scale and rotation
// mixed down a chain the result is the usual approximation (scales multiply per axis).
#include "runtime/math/Quaternion.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"

struct alignas(16) Transform {
  Quaternion rotation;
  alignas(16) Vector3 translation;
  alignas(16) Vector3 scale = Vector3::One();

  Transform() = default;
  explicit Transform(const Vector3& location) : translation(location) {}
  Transform(const Quaternion& rotation_, const Vector3& location, const Vector3& scale_ = Vector3::One())
      : rotation(rotation_), translation(location), scale(scale_) {}
  Transform(const Rotation& rotation_, const Vector3& location, const Vector3& scale_ = Vector3::One())
      : rotation(rotation_.ToQuaternion()), translation(location), scale(scale_) {}

  static Transform Identity() { return Transform(); }

  Vector3 GetLocation() const { return translation; }
  Rotation GetRotation() const;
  Vector3 TransformPosition(const Vector3& p) const { return rotation.RotateVector(p * scale) + translation; }
  // A direction with scale and rotation, no translation.
  Vector3 TransformVector(const Vector3& v) const { return rotation.RotateVector(v * scale); }
  // A direction with rotation only.
  Vector3 TransformDirection(const Vector3& v) const { return rotation.RotateVector(v); }
  Vector3 InverseTransformPosition(const Vector3& p) const {
    return rotation.UnrotateVector(p - translation).SafeDivide(scale);
  }
  Vector3 InverseTransformVector(const Vector3& v) const { return rotation.UnrotateVector(v).SafeDivide(scale); }
  // The transform that undoes this one (exact for uniform scale).
  Transform Inverse() const;
  // This transform as seen from other: r with r * other == *this.
  Transform GetRelativeTransform(const Transform& other) const;

  Transform operator*(const Transform& parent) const;
  bool Equals(const Transform& o, float tolerance = 1e-4f) const {
    return rotation.Equals(o.rotation, tolerance) && translation.Equals(o.translation, tolerance) &&
           scale.Equals(o.scale, tolerance);
  }

  // Translation and scale linearly, rotation along the shorter arc.
  static Transform Blend(const Transform& a, const Transform& b, float alpha);
};

static_assert(sizeof(Transform) == 48);
