#include "game/characters/CharacterGeometry.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

TEST(RotateVectorAboutAxis, TurnsByRodriguesFormula) {
  struct Case {
    Vector3 v;
    float degrees;
    Vector3 axis;
    Vector3 expected;
  };
  const Case cases[] = {
      {{1, 0, 0}, 90.0f, {0, 0, 1}, {0, 1, 0}},
      {{1, 0, 0}, 360.0f, {0, 0, 1}, {1, 0, 0}},
      {{1, 0, 0}, -90.0f, {0, 0, 1}, {0, -1, 0}},
      {{1, 2, 3}, 720.0f + 180.0f, {0, 0, 1}, {-1, -2, 3}},  // reduced to half a turn
      {{0, 1, 0}, 90.0f, {1, 0, 0}, {0, 0, 1}},
      {{3, 0, 0}, 45.0f, {1, 0, 0}, {3, 0, 0}},  // along the axis: unchanged
  };
  for (const Case& c : cases) {
    Vector3 out;
    RotateVectorAboutAxis(c.v, out, c.degrees, c.axis);
    EXPECT_TRUE(out.Equals(c.expected, 1e-5f)) << c.degrees << " -> " << out.x << "," << out.y << "," << out.z;
  }
  // In place (out aliases v), as the clear-point search uses it.
  Vector3 v(1, 0, 0);
  RotateVectorAboutAxis(v, v, 90.0f, {0, 0, 1});
  EXPECT_TRUE(v.Equals({0, 1, 0}, 1e-5f));
}

TEST(GetSignedAngleToDirection, RightIsPositiveLeftNegative) {
  PhysicsTestLevel level;
  auto* character = level.Spawn<TestCharacter>(Transform(Rotation(0, 30, 0), Vector3(0, 0, 200)));
  const Vector3 f = character->GetForwardVector();
  const Vector3 r = character->GetRightVector();
  EXPECT_NEAR(GetSignedAngleToDirection(character, {f.x, f.y}), 0.0f, 0.05f);
  EXPECT_NEAR(GetSignedAngleToDirection(character, {r.x, r.y}), 90.0f, 1e-3f);
  EXPECT_NEAR(GetSignedAngleToDirection(character, {-r.x, -r.y}), -90.0f, 1e-3f);
  EXPECT_NEAR(GetSignedAngleToDirection(character, {-f.x, -f.y}), 180.0f, 0.05f);
  // Without a character the fixed axes are used.
  EXPECT_NEAR(GetSignedAngleToDirection(nullptr, {0, 1}), 90.0f, 1e-3f);
  // A direction longer than a unit is clamped, not a NaN.
  EXPECT_NEAR(GetSignedAngleToDirection(nullptr, {5, 0}), 0.0f, 1e-6f);
}

class ClearPoint : public ::testing::Test {
 protected:
  ClearPoint() {
    level.AddFloor(0.0f);
    character = level.Spawn<TestCharacter>(Transform(Vector3(600, 0, 97)));
  }
  PhysicsTestLevel level;
  TestCharacter* character = nullptr;
};

TEST_F(ClearPoint, AFreeStraightLineGivesTheCharactersOwnLocation) {
  Vector3 out;
  EXPECT_TRUE(FindClearPointNearTarget(character, out, {0, 0, 97}, 300.0f, nullptr));
  EXPECT_EQ(out, character->GetLocation());
}

TEST_F(ClearPoint, AWallOnTheLineTurnsTheSearchToAFreeSide) {
  // A wall between the target and the character; the target stands free beside it.
  level.AddBox({150, 0, 100}, {20, 60, 100});
  Vector3 out;
  EXPECT_TRUE(FindClearPointNearTarget(character, out, {0, 0, 97}, 300.0f, nullptr));
  EXPECT_NE(out, character->GetLocation());
  EXPECT_NEAR(Vector3::Distance(out, {0, 0, 97}), 300.0f - 42.0f, 0.5f);
  // The point found is free.
  EXPECT_FALSE(level.scene().OverlapBlocking(out, Quaternion::Identity(), CollisionChannel_Visibility,
                                             CollisionShape::MakeCapsule(42.0f, 96.0f),
                                             TraceQueryParams::Construct(NameValue(), character)));
}

TEST_F(ClearPoint, BoxedInTheSearchEndsAndTheCharacterStaysWithOneWarning) {
  // The target sits inside a closed box: every sweep out of it is blocked.
  level.AddBox({0, 0, 210}, {400, 400, 10});
  level.AddBox({-100, 0, 100}, {20, 400, 100});
  level.AddBox({100, 0, 100}, {20, 400, 100});
  level.AddBox({0, -100, 100}, {400, 20, 100});
  level.AddBox({0, 100, 100}, {400, 20, 100});
  LogCapture log;
  Vector3 out(1, 2, 3);
  EXPECT_FALSE(FindClearPointNearTarget(character, out, {0, 0, 97}, 300.0f, nullptr));
  EXPECT_EQ(out, character->GetLocation());
  EXPECT_EQ(log.CountWarnings("no clear point"), 1);
}

TEST_F(ClearPoint, ExtraActorIsIgnored) {
  auto* wall = level.AddBox({150, 0, 100}, {20, 60, 100});
  Vector3 out;
  EXPECT_TRUE(FindClearPointNearTarget(character, out, {0, 0, 97}, 300.0f, wall));
  EXPECT_EQ(out, character->GetLocation());
}

TEST_F(ClearPoint, SweepScaledCapsuleReportsWhatIsJustAhead) {
  HitResult hit;
  EXPECT_FALSE(SweepScaledCapsule(character, hit, 1.0f).blockingHit);
  // A box touching the capsule's front at its full size, but not at half size.
  level.AddBox({600 + 42 + 10.5f, 0, 97}, {10, 60, 60}, "BlockAllDynamic");
  EXPECT_TRUE(SweepScaledCapsule(character, hit, 1.0f).blockingHit);
  EXPECT_FALSE(SweepScaledCapsule(character, hit, 0.5f).blockingHit);
}

}  // namespace
