/*
 * Composes, inverts and blends transforms, keeping rotation as a quaternion and working out angles
 * only when GetRotation asks.
 */
#include "runtime/math/Transform.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_STRUCT(Transform, d) {
  d.Member("Rotation", &Transform::rotation).Member("Translation", &Transform::translation);
  d.Member("Scale", &Transform::scale);
}

Rotation Transform::GetRotation() const { return rotation.ToRotation(); }

Transform Transform::operator*(const Transform& parent) const {
  Transform out;
  out.rotation = (parent.rotation * rotation).Normalized();
  out.scale = scale * parent.scale;
  // The child's offset is in parent space: {1, 0, 0} under a parent at {10, 0, 0} with scale 2 and
  // yaw 90 lands at {10, 2, 0}.
  out.translation = parent.rotation.RotateVector(translation * parent.scale) + parent.translation;
  return out;
}

Transform Transform::Inverse() const {
  Transform out;
  out.rotation = rotation.Inverse();
  // An axis with scale 0 gets inverse scale 0, not infinity, so its extent cannot be recovered.
  out.scale = Vector3::One().SafeDivide(scale);
  // Uses the inverted rotation and scale, so both must be set first.
  out.translation = out.rotation.RotateVector(-translation) * out.scale;
  return out;
}

Transform Transform::GetRelativeTransform(const Transform& other) const {
  Transform out;
  out.rotation = (other.rotation.Inverse() * rotation).Normalized();
  out.scale = scale.SafeDivide(other.scale);
  out.translation = other.InverseTransformPosition(translation);
  return out;
}

Transform Transform::Blend(const Transform& a, const Transform& b, float alpha) {
  return Transform(Quaternion::Slerp(a.rotation, b.rotation, alpha), Vector3::Lerp(a.translation, b.translation, alpha),
                   Vector3::Lerp(a.scale, b.scale, alpha));
}
