// The wanderer's motion update: the surface probes and which hits count, the fall while
// airborne, and what steering does with and without a goal or a speed.
#include "game/library/WanderingActor.h"

#include <gtest/gtest.h>

#include "tests/support/PhysicsTestLevel.h"

namespace {

// Compares by distance with a tolerance of 0.001, because a probe's result is worked out from
// surface hits and need not match to the last bit.
bool Near(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b) < 1e-3f; }

struct MotionFixture {
  PhysicsTestLevel level;
  WanderingActor* w = nullptr;
  // The floor goes in before the spawn and BeginPlay comes last, so the wanderer starts its play
  // with the scene complete. Without a floor it has nothing to rest on, whatever its height.
  explicit MotionFixture(bool floor, float height = 60.0f) {
    if (floor) level.AddFloor(0.0f);
    w = level.Spawn<WanderingActor>(Transform(Vector3(0, 0, height)));
    level.BeginPlay();
  }
};

TEST(WanderingActorMotion, AProbeCountsPlainSurfacesOnly) {
  struct Case {
    const char* tag;
    Vector3 expected;
  };
  // A wall ahead at +x: its normal faces the wanderer, so the probe points into it; a tag of the
  // two excluded ones leaves only the (zero) seed.
  for (const Case c : {Case{"", Vector3(1, 0, 0)}, Case{"NoCling", Vector3::Zero()},
                       Case{"WanderThrough", Vector3::Zero()}}) {
    // No floor and a height of 500, level with the wall's centre, so the wall is the one surface
    // the probe can meet.
    MotionFixture f(false, 500.0f);
    TestBoxActor* wall = f.level.AddBox(Vector3(60, 0, 500), Vector3(10, 200, 200));
    if (*c.tag) wall->tags.Add(NameValue(c.tag));
    EXPECT_TRUE(Near(f.w->ProbeSurfaces(Vector3(1, 0, 0), 1.0f, Vector3::Zero(), 30.0f), c.expected)) << c.tag;
  }
}

TEST(WanderingActorMotion, ProbesRunEveryTwentyFifthUpdateAndTheFallGrowsFivePerUpdateToItsLimit) {
  MotionFixture f(false, 5000.0f);
  // A value no probe in this empty level yields: as long as AvoidDirection still equals it, no
  // probe has written there.
  const Vector3 sentinel(0.0f, 1.0f, 0.0f);
  f.w->UpdateMotion(0.01f);  // update 0 probes
  EXPECT_EQ(f.w->Airborne, 1);
  EXPECT_EQ(f.w->FallSpeed, WanderingActor::kFallFloor + 5.0f);
  f.w->AvoidDirection = sentinel;
  for (int update = 1; update < 25; ++update) f.w->UpdateMotion(0.01f);
  EXPECT_EQ(f.w->AvoidDirection, sentinel) << "no probe in updates 1 to 24";
  f.w->UpdateMotion(0.01f);  // update 25
  EXPECT_NE(f.w->AvoidDirection, sentinel);
  // Updates 0 to 25 make 26 steps of 5, so the speed stands 130 above kFallFloor. The 200 updates
  // below could add 1000 more, and the speed has to stop at kFallMax.
  EXPECT_EQ(f.w->FallSpeed, WanderingActor::kFallFloor + 5.0f * 26.0f);
  for (int update = 0; update < 200; ++update) f.w->UpdateMotion(0.01f);
  EXPECT_EQ(f.w->FallSpeed, WanderingActor::kFallMax);
  EXPECT_LT(f.w->GetLocation().z, 5000.0f) << "it falls along the sensed down";
}

TEST(WanderingActorMotion, SteeringNeedsAGoalAndASpeed) {
  struct Case {
    bool goal;
    float speed;
    bool keeps;  // MoveDirection keeps its value
  };
  // A zero GoalPoint means no goal and leaves MoveDirection alone, while a zero speed with a goal
  // clears it.
  for (const Case c : {Case{false, 100.0f, true}, Case{true, 0.0f, false}}) {
    MotionFixture f(true);
    // Update 0 is the one that probes, so the floor is found here. The update under test is number
    // 1 and works with what this one sensed.
    f.w->UpdateMotion(0.01f);
    ASSERT_EQ(f.w->Airborne, 0) << "resting on the floor";
    f.w->WanderSpeed = c.speed;
    f.w->GoalPoint = c.goal ? Vector3(1000, 0, 60) : Vector3::Zero();
    f.w->PendingMove = Vector3::Zero();
    f.w->MoveDirection = Vector3(50, 0, 0);
    const Vector3 before = f.w->GetLocation();
    f.w->UpdateMotion(0.1f);
    EXPECT_EQ(f.w->MoveDirection, c.keeps ? Vector3(50, 0, 0) : Vector3::Zero()) << c.goal;
    EXPECT_EQ(f.w->GetLocation().x, before.x) << "no movement input either way";
  }
  // With both it moves toward the goal and turns to face its motion.
  MotionFixture f(true);
  f.w->UpdateMotion(0.01f);
  f.w->WanderSpeed = 200.0f;
  f.w->HasTarget = 0;
  f.w->GoalPoint = Vector3(1000, 0, 60);
  // Twenty updates of 0.05 make one second, up to 200 units at this speed. The limit of 10 leaves
  // room for a slow start, and a forward x above 0.5 means facing within 60 degrees of +x.
  for (int i = 0; i < 20; ++i) f.w->UpdateMotion(0.05f);
  EXPECT_GT(f.w->GetLocation().x, 10.0f);
  EXPECT_GT(f.w->GetForwardVector().x, 0.5f);
}

TEST(WanderingActorMotion, ProjectOntoPlaneDropsTheNormalPart) {
  // The normal part is the dot product, 5, times the normal; taking (0, 0, 5) away leaves (3, 4,
  // 0).
  EXPECT_EQ(ProjectOntoPlane(Vector3(3, 4, 5), Vector3(0, 0, 1)), Vector3(3, 4, 0));
  EXPECT_EQ(ProjectOntoPlane(Vector3(0, 0, 5), Vector3(0, 0, 1)), Vector3::Zero());
}

TEST(WanderingActorMotion, APerchTurnsFirstThenHopsToItsSpotAndWandersOn) {
  MotionFixture f(true, 300.0f);
  // Entering the state already searches for the spot and sets the flags, so the checks below need
  // no tick.
  f.w->SetHelperStateName(WanderingActor::PerchState());
  ASSERT_GT(f.w->HopDistance, 0.0f) << "the floor ahead and below is a spot";
  EXPECT_EQ(f.w->PerchMode, 1);
  EXPECT_EQ(f.w->StartFlag, 0);
  const Vector3 start = f.w->GetLocation();
  // Four ticks make 0.4 seconds and two more make 0.6, so the turn has to end between those times.
  // Until then the location must not change at all.
  f.level.Tick(0.1f, 4);
  EXPECT_EQ(f.w->HopPhase, 0) << "still turning";
  EXPECT_EQ(f.w->GetLocation(), start);
  f.level.Tick(0.1f, 2);
  EXPECT_EQ(f.w->HopPhase, 1);
  const Vector3 end = f.w->HopEnd;
  // Leaves the loop on the tick that ends the perch, before the resumed walk can carry the
  // wanderer far from HopEnd. The bound of 100 ticks, five seconds, keeps a hop that never ends
  // from hanging the test.
  for (int i = 0; i < 100 && f.w->IsHelperStateName(WanderingActor::PerchState()); ++i) f.level.Tick(0.05f);
  EXPECT_TRUE(f.w->IsHelperStateName(WanderingActor::WanderState()));
  EXPECT_EQ(f.w->PerchMode, 0);
  EXPECT_EQ(f.w->StartFlag, 1);
  EXPECT_LT(Vector3::Distance(f.w->GetLocation(), end), 50.0f);
}

}  // namespace
