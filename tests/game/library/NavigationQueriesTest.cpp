// The navigation queries: a path's first point dropped and the rest raised, the goal alone when
// there is no path, and the reachable-point search's twenty tries.
#include "game/library/NavigationQueries.h"

#include <gtest/gtest.h>

#include "runtime/navigation/WorldNavigation.h"
#include "tests/support/PhysicsTestLevel.h"

TEST(NavigationQueriesTest, WithoutAPathTheGoalAloneAndWithOneTheFirstPointDropped) {
  PhysicsTestLevel empty;
  empty.BeginPlay();
  DynamicArray<Vector3> points;
  NavigationQueries::FindPathPoints(&empty.world(), points, {0, 0, 100}, {800, 0, 100});
  // Without a path the goal comes back as given, at height 100 and not raised by kPointLift.
  ASSERT_EQ(points.Num(), 1);
  EXPECT_EQ(points[0], Vector3(800, 0, 100));

  PhysicsTestLevel level;
  level.AddFloor(0.0f);
  level.AddBox({400, 0, 150}, {50, 600, 150});  // a wall to walk round
  level.BeginPlay();
  GetWorldNavigation(&level.world())->SyncLevels();
  DynamicArray<Vector3> raw;
  ASSERT_TRUE(NavigationQueries::FindNavigationPath(&level.world(), nullptr, {0, 0, 100}, {800, 0, 100}, raw,
                                                    {500, 500, 1000}));
  ASSERT_GE(raw.Num(), 2);
  // The array still holds the goal from the empty level. The count below matches only if the call
  // replaces the old contents and does not append to them.
  NavigationQueries::FindPathPoints(&level.world(), points, {0, 0, 100}, {800, 0, 100});
  ASSERT_EQ(points.Num(), raw.Num() - 1) << "the first point is dropped";
  for (int32_t i = 0; i < points.Num(); ++i)
    EXPECT_NEAR(points[i].z, raw[i + 1].z + NavigationQueries::kPointLift, 1e-3f);
}

TEST(NavigationQueriesTest, TheReachableSearchGivesUpAfterTwentyTries) {
  PhysicsTestLevel level;
  level.AddFloor(0.0f);
  level.BeginPlay();
  GetWorldNavigation(&level.world())->SyncLevels();
  int32_t attempts = 0;
  Vector3 found;
  EXPECT_TRUE(NavigationQueries::FindReachableDestination(&level.world(), {0, 0, 100}, {0, 0, 100}, found, 500.0f,
                                                          &attempts));
  EXPECT_GE(attempts, 1);
  // The search centre lies far from the walkable spot found above and the radius is only 10, so no
  // try succeeds.
  EXPECT_FALSE(NavigationQueries::FindReachableDestination(&level.world(), {0, 0, 100}, {90000, 90000, 100}, found,
                                                           10.0f, &attempts))
      << "nothing walkable near the origin";
  // The first search left at least 1 in attempts, so an exact match shows that the count starts
  // again with each search.
  EXPECT_EQ(attempts, NavigationQueries::kAttempts);
}
