/*
 * Rotation arithmetic on quaternions: composing, comparing, rotating vectors, converting to angles
 * and interpolating. RotateVector is the base of the axis getters, and ToRotation reads its angles
 * from the axes they return. RotateVector does not normalise, so a drifted quaternion also scales
 * the vector; ToRotation and AngularDistance normalise their inputs, Slerp only its result.
 */
#include "runtime/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "runtime/math/MathConstants.h"
#include "runtime/math/Rotation.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_STRUCT(Quaternion, d) {
  d.Member("X", &Quaternion::x).Member("Y", &Quaternion::y).Member("Z", &Quaternion::z).Member("W", &Quaternion::w);
}

Quaternion Quaternion::FromAxisAngle(const Vector3& axis, float degrees) {
  const Vector3 unit = axis.GetSafeNormal();
  if (unit.IsNearlyZero()) return Identity();
  // A quaternion holds half the angle: 90 degrees about Z gives roughly {0, 0, 0.707, 0.707}.
  const float half = degrees * kDegreesToRadians * 0.5f;
  const float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::operator*(const Quaternion& b) const {
  return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
          w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
}

Quaternion Quaternion::Normalized() const {
  const float square = Dot(*this, *this);
  // This compares the squared length, so the limit is a length of about 1e-6.
  if (square <= 1e-12f) return Identity();
  const float inv = 1.0f / std::sqrt(square);
  return {x * inv, y * inv, z * inv, w * inv};
}

bool Quaternion::IsNormalized(float tolerance) const { return std::fabs(Dot(*this, *this) - 1.0f) <= tolerance; }

bool Quaternion::Equals(const Quaternion& o, float tolerance) const {
  auto near = [tolerance](const Quaternion& a, const Quaternion& b) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance &&
           std::fabs(a.w - b.w) <= tolerance;
  };
  return near(*this, o) || near(*this, Quaternion(-o.x, -o.y, -o.z, -o.w));
}

float Quaternion::AngularDistance(const Quaternion& a, const Quaternion& b) {
  // The absolute value treats q and -q as one rotation. Rounding can push the dot product just
  // above 1, where acos would return NaN, hence the min.
  const float d = std::min(1.0f, std::fabs(Dot(a.Normalized(), b.Normalized())));
  return 2.0f * std::acos(d) * kRadiansToDegrees;
}

Vector3 Quaternion::RotateVector(const Vector3& v) const {
  // v + 2w (q x v) + 2 q x (q x v), q the vector part.
  const Vector3 q(x, y, z);
  const Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

Vector3 Quaternion::UnrotateVector(const Vector3& v) const { return Inverse().RotateVector(v); }

Rotation Quaternion::ToRotation() const {
  const Quaternion q = Normalized();
  const Vector3 forward = q.GetForwardVector();
  const Vector3 right = q.GetRightVector();
  const float horizontal = forward.Length2D();
  const float pitch = std::atan2(forward.z, horizontal) * kRadiansToDegrees;
  if (horizontal < 1e-4f) {
    // Straight up or down: the yaw alone places the right axis.
    const float yaw = std::atan2(-right.x, right.y) * kRadiansToDegrees;
    return Rotation(pitch, yaw, 0.0f).Normalized();
  }
  const float yawRadians = std::atan2(forward.y, forward.x);
  const float pitchRadians = pitch * kDegreesToRadians;
  const float sy = std::sin(yawRadians), cy = std::cos(yawRadians);
  const float sp = std::sin(pitchRadians), cp = std::cos(pitchRadians);
  // The right and up axes of the same yaw and pitch without roll; the roll turns right toward -up.
  const Vector3 plainRight(-sy, cy, 0.0f);
  const Vector3 plainUp(-sp * cy, -sp * sy, cp);
  // With yaw and pitch 0 and roll 90, right is {0, 0, -1}, so the terms are 1 and 0 and atan2
  // gives 90.
  const float roll = std::atan2(-Vector3::Dot(right, plainUp), Vector3::Dot(right, plainRight)) * kRadiansToDegrees;
  return Rotation(pitch, yawRadians * kRadiansToDegrees, roll).Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float alpha) {
  float cosine = Dot(a, b);
  Quaternion end = b;
  // A negative dot product means b lies on the longer arc; its negation is the same rotation on
  // the shorter one.
  if (cosine < 0.0f) {
    cosine = -cosine;
    end = {-b.x, -b.y, -b.z, -b.w};
  }
  float wa = 1.0f - alpha, wb = alpha;
  // Close to parallel, sin(angle) nears 0 and the division loses precision, so the linear weights
  // stay. At cosine 0 and alpha 0.5 both weights become about 0.707.
  if (cosine < 0.9999f) {
    const float angle = std::acos(cosine);
    const float inv = 1.0f / std::sin(angle);
    wa = std::sin((1.0f - alpha) * angle) * inv;
    wb = std::sin(alpha * angle) * inv;
  }
  return Quaternion(a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb).Normalized();
}
