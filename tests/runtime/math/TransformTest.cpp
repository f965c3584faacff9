/*
 * Each test builds its transforms and boxes by hand and compares results with Equals or a
 * tolerance, because rotation leaves small float errors.
 */
#include "runtime/math/Transform.h"

#include <gtest/gtest.h>

#include "runtime/math/Box.h"

namespace {

TEST(TransformTest, PointsAreScaledThenRotatedThenMoved) {
  // Scale 2 takes {1,0,0} to {2,0,0}, yaw 90 turns that to {0,2,0}, and the translation gives
  // {10,2,0}. Vectors skip the translation; directions skip the scale as well.
  const Transform t(Rotation(0, 90, 0), {10, 0, 0}, Vector3(2));
  EXPECT_TRUE(t.TransformPosition({1, 0, 0}).Equals({10, 2, 0}));
  EXPECT_TRUE(t.TransformVector({1, 0, 0}).Equals({0, 2, 0}));
  EXPECT_TRUE(t.TransformDirection({1, 0, 0}).Equals({0, 1, 0}));
  EXPECT_TRUE(t.InverseTransformPosition({10, 2, 0}).Equals({1, 0, 0}));
}

TEST(TransformTest, ComposeInverseAndRelativeAgree) {
  const Transform child(Rotation(10, 20, 30), {1, 2, 3}, Vector3(1.5f));
  const Transform parent(Rotation(-40, 100, 5), {-7, 4, 9}, Vector3(2));
  const Transform world = child * parent;
  const Vector3 p(3, -1, 2);
  // The child first, then the parent.
  EXPECT_TRUE(world.TransformPosition(p).Equals(parent.TransformPosition(child.TransformPosition(p)), 1e-3f));
  EXPECT_TRUE(world.GetRelativeTransform(parent).Equals(child, 1e-3f));
  EXPECT_TRUE((world * world.Inverse()).Equals(Transform::Identity(), 1e-3f));
  EXPECT_TRUE(world.Inverse().TransformPosition(world.TransformPosition(p)).Equals(p, 1e-3f));
  const Transform mid = Transform::Blend(Transform(Vector3(0, 0, 0)), Transform(Rotation(0, 90, 0), {10, 0, 0}), 0.5f);
  EXPECT_TRUE(mid.translation.Equals({5, 0, 0}));
  EXPECT_NEAR(mid.GetRotation().yaw, 45, 1e-3f);
}

TEST(TransformTest, BoxesGrowAndMove) {
  Box box;
  EXPECT_FALSE(box.valid);
  // The first point must replace the invalid box instead of merging with it: including the origin
  // would pull min.y to 0 and the centre's y to 1.5.
  box += Vector3(1, 1, 1);
  box += Vector3(-1, 3, 0);
  EXPECT_TRUE(box.GetCenter().Equals({0, 2, 0.5f}));
  EXPECT_TRUE(box.GetExtent().Equals({1, 1, 0.5f}));
  // Yaw 90 swaps the half sizes 2 and 1, so around x = 5 the box spans 4..6 in x and -2..2 in y.
  const Box moved = Box::FromCenterAndExtent({}, {2, 1, 1}).TransformBy(Transform(Rotation(0, 90, 0), {5, 0, 0}));
  EXPECT_TRUE(moved.min.Equals({4, -2, -1}));
  EXPECT_TRUE(moved.max.Equals({6, 2, 1}));
}

}  // namespace
