#include "runtime/math/Rotation.h"

#include <cmath>

#include "runtime/math/MathConstants.h"
#include "runtime/math/Quaternion.h"
#include "runtime/reflect/Describe.h"

float Rotation::NormalizeAxis(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  else if (a <= -180.0f) a += 360.0f;
  return a;
}

float Rotation::ClampAxis(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a >= 360.0f ? 0.0f : a;
}

bool Rotation::Equals(const Rotation& o, float tolerance) const {
  return std::fabs(NormalizeAxis(pitch - o.pitch)) <= tolerance && std::fabs(NormalizeAxis(yaw - o.yaw)) <= tolerance &&
         std::fabs(NormalizeAxis(roll - o.roll)) <= tolerance;
}

Quaternion Rotation::ToQuaternion() const {
  // Roll about X, then pitch about Y, then yaw about Z. Pitch and roll turn the other way round
  // than a plain positive angle about their axes (nose up, right side down).
  return Quaternion::FromAxisAngle(Vector3::Up(), yaw) * Quaternion::FromAxisAngle(Vector3::Right(), -pitch) *
         Quaternion::FromAxisAngle(Vector3::Forward(), -roll);
}

Vector3 Rotation::GetForwardVector() const { return ToQuaternion().GetForwardVector(); }
Vector3 Rotation::GetRightVector() const { return ToQuaternion().GetRightVector(); }
Vector3 Rotation::GetUpVector() const { return ToQuaternion().GetUpVector(); }
Vector3 Rotation::RotateVector(const Vector3& v) const { return ToQuaternion().RotateVector(v); }
Vector3 Rotation::UnrotateVector(const Vector3& v) const { return ToQuaternion().UnrotateVector(v); }
Rotation Rotation::GetInverse() const { return ToQuaternion().Inverse().ToRotation(); }

Rotation Rotation::Lerp(const Rotation& a, const Rotation& b, float alpha) {
  const Rotation delta = (b - a).Normalized();
  return (a + delta * alpha).Normalized();
}

Rotation Rotation::FromDirection(const Vector3& d) {
  if (d.IsNearlyZero(1e-8f)) return Zero();
  return {std::atan2(d.z, d.Length2D()) * kRadiansToDegrees, std::atan2(d.y, d.x) * kRadiansToDegrees, 0.0f};
}

// Data files give angles as {"Pitch": 0, "Yaw": 90, "Roll": 0}.
GW_DESCRIBE_STRUCT(Rotation, d) {
  d.Member("Pitch", &Rotation::pitch).Member("Yaw", &Rotation::yaw).Member("Roll", &Rotation::roll);
}
