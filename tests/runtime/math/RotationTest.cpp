/*
 * Checks rotations given as pitch, yaw and roll in degrees, and their quaternion form, against
 * results that can be worked out by hand: the axes of simple turns, round trips, angle ranges,
 * directions, interpolation and the order of products. Most comparisons allow a small tolerance,
 * because float sines and square roots are seldom exact. Several angle triples can describe one
 * orientation, so some tests compare rotated vectors or quaternions instead of angles.
 */
#include "runtime/math/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/math/Quaternion.h"

namespace {

// The sine and cosine of 45 degrees, which is the square root of one half and not 0.5.
constexpr float kHalf = 0.70710678f;

// Returns an AssertionResult so that a failed EXPECT_TRUE prints both vectors instead of a bare
// false.
testing::AssertionResult Near(const Vector3& a, const Vector3& b) {
  if (a.Equals(b, 1e-4f)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", "
                                     << b.z << ")";
}

// The axis conventions: X forward, Y right, Z up; yaw turns X toward Y, pitch X toward Z, roll Y toward -Z.
struct KnownRotation {
  // The braces give pitch, yaw and roll in that order: {0, 90, 0} is a yaw that takes forward from
  // X to Y and right from Y to -X.
  Rotation rotation;
  Vector3 forward, right, up;
};

TEST(RotationTest, KnownRotationsGiveTheirAxes) {
  // For the combined row {90, 90, 0}, the pitch takes forward to Z, where the yaw leaves it, and
  // takes up to -X, which the yaw then carries on to -Y.
  const KnownRotation table[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 90, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {{0, -90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 180, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {{90, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {{45, 0, 0}, {kHalf, 0, kHalf}, {0, 1, 0}, {-kHalf, 0, kHalf}},
      {{0, 0, 90}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 45, 0}, {kHalf, kHalf, 0}, {-kHalf, kHalf, 0}, {0, 0, 1}},
      // Roll first, then pitch, then yaw.
      {{90, 90, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
      {{0, 90, 90}, {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}},
  };
  for (const KnownRotation& row : table) {
    SCOPED_TRACE(testing::Message() << "rotation " << row.rotation.pitch << " " << row.rotation.yaw << " " << row.rotation.roll);
    EXPECT_TRUE(Near(row.rotation.GetForwardVector(), row.forward));
    EXPECT_TRUE(Near(row.rotation.GetRightVector(), row.right));
    EXPECT_TRUE(Near(row.rotation.GetUpVector(), row.up));
    // The frame stays left-handed: forward x right = up with the plain cross formula.
    EXPECT_TRUE(Near(Vector3::Cross(row.forward, row.right), row.up));
  }
}

TEST(RotationTest, QuaternionRoundTripKeepsTheAngles) {
  // These pitches stay short of 90 either way, where yaw and roll are still separate turns, so the
  // same three angles must come back.
  const Rotation table[] = {{30, 45, 60}, {-10, 170, -120}, {80, -135, 5}, {0, 180, 0}, {-89, 10, 0}, {12.5f, -0.5f, 179}};
  for (const Rotation& r : table) {
    SCOPED_TRACE(testing::Message() << r.pitch << " " << r.yaw << " " << r.roll);
    const Rotation back = r.ToQuaternion().ToRotation();
    EXPECT_TRUE(back.Equals(r, 1e-2f)) << back.pitch << " " << back.yaw << " " << back.roll;
  }
  // Straight up the roll folds into the yaw, and the rotation itself is unchanged.
  const Rotation up(90, 30, 20);
  EXPECT_TRUE(up.ToQuaternion().ToRotation().ToQuaternion().Equals(up.ToQuaternion(), 1e-3f));
}

TEST(RotationTest, NormalizeAxisBringsAnglesIntoPlusMinus180) {
  // The range leaves out -180 and includes 180, so -180 becomes 180, as does 540 - 360. More than
  // one turn is taken off where needed: 725 - 720 = 5.
  const std::pair<float, float> table[] = {{0, 0},     {190, -170}, {-190, 170}, {180, 180},  {-180, 180},
                                           {540, 180}, {360, 0},    {-720, 0},   {725, 5},    {-45, -45}};
  for (auto [in, out] : table) EXPECT_FLOAT_EQ(Rotation::NormalizeAxis(in), out) << in;
  // Unlike NormalizeAxis, which keeps -90 negative, ClampAxis answers with the positive angle: -90
  // + 360 = 270.
  EXPECT_FLOAT_EQ(Rotation::ClampAxis(-90), 270);
  // Equals compares angles across full turns: 350 and -10 differ by 360.
  EXPECT_TRUE(Rotation(0, 350, 0).Equals(Rotation(0, -10, 0)));
}

// Both named conversions face along the direction and ignore its length.
TEST(RotationTest, TheNamedDirectionConversionsFaceAlongAnyLengthOfDirection) {
  // The zero direction faces nowhere; it is listed so that the conversions must agree with
  // FromDirection there too.
  const Vector3 directions[] = {{1, 1, std::sqrt(2.0f)}, {0, -3, 0}, {-0.01f, 0, 0.01f}, {0, 0, 0}};
  for (const Vector3& d : directions) {
    const Rotation unit = Rotation::FromDirection(d);
    for (const float scale : {1.0f, 7.5f}) {
      EXPECT_TRUE(DirectionToRotation(d * scale).Equals(unit)) << d.x << " " << d.y << " " << d.z << " x" << scale;
      EXPECT_TRUE(RotationOpA(d * scale).Equals(unit)) << d.x << " " << d.y << " " << d.z << " x" << scale;
    }
    // A zero direction has no unit vector to compare with. The threshold is small enough to let
    // the short direction (-0.01, 0, 0.01) through.
    if (!d.IsNearlyZero(1e-8f)) {
      EXPECT_TRUE(Near(DirectionToRotation(d).GetForwardVector(), d.GetSafeNormal()));
    }
  }
}

TEST(RotationTest, LerpTakesTheShorterWayAndDirectionsInvert) {
  // From 170 to -170 is 20 degrees across the seam, so halfway lies at 180, while a plain average
  // would give 0. Either sign of 180 is the same heading, hence the fabs.
  const Rotation mid = Rotation::Lerp(Rotation(0, 170, 0), Rotation(0, -170, 0), 0.5f);
  EXPECT_NEAR(std::fabs(mid.yaw), 180.0f, 1e-3f);
  // Equal x and y give a yaw of 45. Their horizontal length is the square root of 2, the same as
  // z, so the pitch is 45 as well.
  const Rotation fromDirection = Rotation::FromDirection({1, 1, std::sqrt(2.0f)});
  EXPECT_NEAR(fromDirection.yaw, 45, 1e-3f);
  EXPECT_NEAR(fromDirection.pitch, 45, 1e-3f);
  EXPECT_TRUE(Rotation::FromDirection(Vector3::Zero()).IsNearlyZero());
  const Rotation r(20, 40, 60);
  const Vector3 v(1, 2, 3);
  // Two ways to undo a rotation, UnrotateVector and rotating by the inverse, must both bring v
  // back.
  EXPECT_TRUE(Near(r.UnrotateVector(r.RotateVector(v)), v));
  EXPECT_TRUE(Near(r.GetInverse().RotateVector(r.RotateVector(v)), v));
}

TEST(QuaternionTest, ProductAppliesTheRightFactorFirst) {
  const Quaternion yaw = Quaternion::FromAxisAngle(Vector3::Up(), 90);
  const Quaternion pitch = Rotation(90, 0, 0).ToQuaternion();
  // pitch first (X -> Z), then yaw leaves Z alone.
  EXPECT_TRUE(Near((yaw * pitch).RotateVector(Vector3::Forward()), Vector3::Up()));
  // yaw first (X -> Y), then pitching about world Y leaves Y alone.
  EXPECT_TRUE(Near((pitch * yaw).RotateVector(Vector3::Forward()), Vector3::Right()));
  EXPECT_TRUE(Quaternion(0, 0, 0, 2).Normalized().Equals(Quaternion::Identity()));
  // Length 0 cannot be scaled to 1, so the result falls back to the identity.
  EXPECT_TRUE(Quaternion(0, 0, 0, 0).Normalized().Equals(Quaternion::Identity()));
  // A quaternion and its negative turn vectors alike, so Equals must take them as the same
  // rotation.
  EXPECT_TRUE(yaw.Equals(Quaternion(-yaw.x, -yaw.y, -yaw.z, -yaw.w)));
  EXPECT_NEAR(Quaternion::AngularDistance(Quaternion::Identity(), yaw), 90, 1e-3f);
  // Halfway from no turn to a yaw of 90 is 45 degrees, so forward gets x and y of kHalf.
  const Quaternion half = Quaternion::Slerp(Quaternion::Identity(), yaw, 0.5f);
  EXPECT_TRUE(Near(half.GetForwardVector(), {kHalf, kHalf, 0}));
}

}  // namespace
