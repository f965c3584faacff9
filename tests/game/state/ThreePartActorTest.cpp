// The path mover: which points it keeps, the speed from the travel time, the way back from the
// path's end to its start (on the path part and straight), and the arrival.
#include "game/state/ThreePartActor.h"

#include <gtest/gtest.h>

#include "runtime/world/PathPart.h"
#include "tests/support/TestWorld.h"

namespace {

// Builds point lists along the x axis, so one coordinate shows the kept points, the speed and the
// place of the moving part. StartMove takes such a list and sets points, index and speed at once;
// the world's ticks then carry the part from the last point back to the first. A test that ticks
// therefore calls BeginPlay, StartMove and Tick in that order.
DynamicArray<Vector3> Line(std::initializer_list<float> xs) {
  DynamicArray<Vector3> points;
  for (float x : xs) points.Add(Vector3(x, 0, 0));
  return points;
}

TEST(ThreePartActor, TwoOrFewerPointsKeepTheirFirstThreeOrMoreLoseIt) {
  struct Case {
    std::initializer_list<float> xs;
    int32_t kept;
    float first;
  };
  // The middle case keeps 100 and 600, so the index starts at 1, the last kept point.
  for (const Case& c : {Case{{0, 100}, 2, 0}, Case{{0, 100, 600}, 2, 100}, Case{{0, 100, 200, 300}, 3, 100}}) {
    TestWorld test;
    auto* mover = test.Spawn<ThreePartActor>();
    test.BeginPlay();
    mover->StartMove(Line(c.xs));
    ASSERT_EQ(mover->Points.Num(), c.kept);
    EXPECT_EQ(mover->Points[0].x, c.first);
    EXPECT_EQ(mover->PointIndex, c.kept - 1);
  }
}

TEST(ThreePartActor, TheSpeedMakesThePathTakeTheTravelTimeAndNeverFallsBelowTheLeast) {
  TestWorld test;
  auto* mover = test.Spawn<ThreePartActor>();
  test.BeginPlay();
  EXPECT_EQ(mover->TravelTime, 2.0f);
  EXPECT_EQ(mover->Speed, 250.0f);
  mover->StartMove(Line({0, 500, 1500}));  // 1000 after the first point goes
  EXPECT_FLOAT_EQ(mover->Speed, 500.0f);
  mover->StartMove(Line({0, 10}));
  // 10 units over 2 seconds would give a speed of only 5, so the minimum takes over.
  EXPECT_FLOAT_EQ(mover->Speed, ThreePartActor::kMinSpeed);
}

TEST(ThreePartActor, OnThePathPartThePartRunsFromTheEndBackToTheStartThenArrives) {
  TestWorld test;
  auto* mover = test.Spawn<ThreePartActor>();
  test.BeginPlay();
  mover->StartMove(Line({0, 0, 1000}));
  test.Tick(0.05f);
  EXPECT_NEAR(mover->MovingPart->GetWorldLocation().x, 1000.0f, 1e-3f) << "starts at the end";
  // Twenty ticks are 1 second at speed 500; the tolerance of 30 covers one tick's step of 25.
  test.Tick(0.05f, 20);
  EXPECT_NEAR(mover->MovingPart->GetWorldLocation().x, 500.0f, 30.0f) << "half way after half the time";
  test.Tick(0.05f, 25);
  EXPECT_EQ(mover->Moving, 0);
  EXPECT_NEAR(mover->MovingPart->GetWorldLocation().x, 0.0f, 1e-3f);
  EXPECT_GT(mover->GetLifeSpan(), 0.0f);
}

TEST(ThreePartActor, StraightASinglePointFinishesAtTheFirstUpdateWithoutMoving) {
  TestWorld test;
  auto* mover = test.Spawn<ThreePartActor>();
  mover->UsePathPart = 0;
  test.BeginPlay();
  const Vector3 before = mover->MovingPart->GetWorldLocation();
  mover->StartMove(Line({700}));
  test.Tick(0.05f);
  EXPECT_EQ(mover->Moving, 0);
  EXPECT_EQ(mover->MovingPart->GetWorldLocation(), before);
  // Two points straight: from the second back to the first.
  mover->StartMove(Line({0, 400}));
  test.Tick(0.05f);
  EXPECT_NEAR(mover->MovingPart->GetWorldLocation().x, 400.0f, 1e-3f);
  // Sixty ticks are 3 seconds, more than the 2 that 400 units take at 200 a second.
  test.Tick(0.05f, 60);
  EXPECT_EQ(mover->Moving, 0);
  EXPECT_NEAR(mover->MovingPart->GetWorldLocation().x, 0.0f, 1e-3f);
}

}  // namespace
