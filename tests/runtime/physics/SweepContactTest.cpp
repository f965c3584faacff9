// Sweeps that start against a surface: touching or barely inside a shape, a move out of it or
// along it goes on; a move into it, or one that starts deep inside, stops at once.
#include "runtime/physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include "tests/support/PhysicsTestLevel.h"

namespace {

constexpr float kRadius = 34.0f;
constexpr float kHalfHeight = 88.0f;

// A floor with its top at z = 0 and a wall whose face looks down -X at x = 190.
class SweepContact : public ::testing::Test {
 protected:
  SweepContact() {
    floor = level.AddFloor(0.0f);
    wall = level.AddBox({200, 0, 200}, {10, 200, 200});
  }
  PhysicsTestLevel level;
  TestBoxActor* floor = nullptr;
  TestBoxActor* wall = nullptr;
};

TEST_F(SweepContact, StartingAgainstASurfaceBlocksOnlyAMoveIntoIt) {
  const CollisionShape capsule = CollisionShape::MakeCapsule(kRadius, kHalfHeight);
  const Vector3 onFloor(0, 0, kHalfHeight);
  const Vector3 atWall(190 - kRadius, 0, 200);
  // A capsule rolled a little about its centre still rests on the floor; Bullet's contact normal
  // then leans a hair off true.
  const Quaternion tilted = Quaternion::FromAxisAngle(Vector3(0, 1, 0), 0.01f);
  struct Case {
    const char* name;
    Vector3 start;
    Vector3 move;
    Quaternion rotation;
    Actor* blocker;  // null: the move goes all the way
    bool startPenetrating;
  };
  const Case cases[] = {
      {"resting on the floor, sideways", onFloor, {100, 0, 0}, Quaternion::Identity(), nullptr, false},
      {"resting on the floor rolled a little, sideways", onFloor, {100, 37, 0}, tilted, nullptr, false},
      {"0.5 into the floor, sideways", onFloor - Vector3(0, 0, 0.5f), {100, 0, 0}, Quaternion::Identity(), nullptr,
       false},
      {"0.5 into the floor, up and out", onFloor - Vector3(0, 0, 0.5f), {0, 0, 50}, Quaternion::Identity(), nullptr,
       false},
      {"resting on the floor, down into it", onFloor, {0, 0, -50}, Quaternion::Identity(), floor, false},
      {"resting on the floor, sinking as it goes", onFloor, {50, 0, -1}, Quaternion::Identity(), floor, false},
      {"touching the wall, into it", atWall, {50, 0, 0}, Quaternion::Identity(), wall, false},
      {"touching the wall, slanting into it", atWall, {10, 50, 0}, Quaternion::Identity(), wall, false},
      {"touching the wall, away from it", atWall, {-50, 0, 0}, Quaternion::Identity(), nullptr, false},
      {"touching the wall, along it", atWall, {0, 50, 0}, Quaternion::Identity(), nullptr, false},
      {"0.5 into the wall, away from it", atWall + Vector3(0.5f, 0, 0), {-50, 0, 0}, Quaternion::Identity(), nullptr,
       false},
      {"0.5 into the wall, further in", atWall + Vector3(0.5f, 0, 0), {50, 0, 0}, Quaternion::Identity(), wall, true},
      {"5 into the floor, sideways", onFloor - Vector3(0, 0, 5), {100, 0, 0}, Quaternion::Identity(), floor, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitResult hit;
    const bool blocked =
        level.scene().SweepSingle(hit, c.start, c.start + c.move, c.rotation, CollisionChannel_Dynamic, capsule);
    EXPECT_EQ(blocked, c.blocker != nullptr);
    if (!c.blocker) {
      EXPECT_EQ(hit.time, 1.0f);
      std::vector<HitResult> hits;
      EXPECT_FALSE(
          level.scene().SweepMulti(hits, c.start, c.start + c.move, c.rotation, CollisionChannel_Dynamic, capsule));
      continue;
    }
    EXPECT_EQ(hit.actor.Get(), c.blocker);
    EXPECT_EQ(hit.time, 0.0f);
    EXPECT_EQ(hit.startPenetrating, c.startPenetrating);
    if (c.startPenetrating) {
      EXPECT_GT(hit.penetrationDepth, 0.4f);
    }
  }
}

TEST_F(SweepContact, AFallStopsAtTheFloorAndTheNextMoveSlidesOff) {
  auto* mover = level.AddSphere({0, 0, 300}, kRadius);
  HitResult hit;
  EXPECT_FALSE(mover->AddOffset({0, 0, -1000}, true, &hit));
  EXPECT_EQ(hit.actor.Get(), floor);
  EXPECT_TRUE(hit.impactNormal.Equals({0, 0, 1}, 1e-3f));
  EXPECT_FALSE(hit.startPenetrating);
  EXPECT_NEAR(mover->GetLocation().z, kRadius, WorldCollisionInterface::kSweepBackOff + 0.01f);

  // Pressed right onto the floor (no back-off left), a sideways move goes the whole way.
  mover->SetLocation({0, 0, kRadius});
  EXPECT_TRUE(mover->AddOffset({60, 0, 0}, true, &hit));
  EXPECT_TRUE(mover->GetLocation().Equals({60, 0, kRadius}, 1e-3f));
  // And a move on into the wall still stops short of it.
  mover->SetLocation({0, 0, 100});
  EXPECT_FALSE(mover->AddOffset({500, 0, 0}, true, &hit));
  EXPECT_EQ(hit.actor.Get(), wall);
  EXPECT_NEAR(mover->GetLocation().x, 190 - kRadius, WorldCollisionInterface::kSweepBackOff + 0.01f);
}

}  // namespace
