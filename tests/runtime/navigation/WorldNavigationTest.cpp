#include "runtime/navigation/WorldNavigation.h"

#include <gtest/gtest.h>

#include "runtime/navigation/NavigationQueryFilter.h"
#include "tests/runtime/navigation/NavigationTestLevel.h"
#include "tests/support/TestWorld.h"

namespace {

// A filter no polygon passes: polygons carry only the walkable flag.
class NoPolygonFilter : public NavigationQueryFilter {
  GW_CLASS(NoPolygonFilter, NavigationQueryFilter)
 public:
  NoPolygonFilter() { IncludeFlags = 0x2; }
};

struct WorldNavigationTest : testing::Test {
  TestWorld test;
  World& world = test.world();
};

}  // namespace

TEST_F(WorldNavigationTest, BuildsFromTheLevelsCollisionBoxesIncludingTurnedOnes) {
  navtest::SpawnFloor(world, 0, 0, 2000, 2000);
  // A wall 1500 long along its own y, turned 90 degrees: it runs along x at y = 1000 from x = 0
  // to 1500.
  auto* turned = navtest::SpawnBox(world, {0, 0, 0}, {100, 100, 300}, 90.0f);
  turned->SetLocation({750, 1000, 150});
  turned->box->halfExtent = {50, 750, 150};
  EXPECT_EQ(GetWorldNavigation(turned), nullptr);

  WorldNavigation* nav = CreateWorldNavigation(&world);
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(GetWorldNavigation(turned), nav);
  EXPECT_EQ(CreateWorldNavigation(&world), nav);
  NavigationData* data = nav->GetDefaultData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(nav->GetDataForAgent(data->GetAgent().radius, data->GetAgent().height), data);
  EXPECT_EQ(nav->GetDataForAgent(data->GetAgent().radius * 2.0f, 0.0f), nullptr);

  // The turned wall blocks y-ward travel at x = 300; past its end (x > 1500) the way is clear.
  Vector3 hit;
  EXPECT_TRUE(nav->Raycast(data, {300, 500, 0}, {300, 1500, 0}, hit));
  EXPECT_FALSE(nav->Raycast(data, {1800, 500, 0}, {1800, 1500, 0}, hit));
  NavigationPath path;
  ASSERT_TRUE(nav->FindPathSync(data, {300, 500, 0}, {300, 1500, 0}, path));
  EXPECT_GT(path.GetLength(), 2000.0f);
}

TEST_F(WorldNavigationTest, FilterClassesAndMissingDataAnswerAsTheCallersExpect) {
  navtest::SpawnFloor(world, 0, 0, 1000, 1000);
  WorldNavigation* nav = CreateWorldNavigation(&world);
  NavigationData* data = nav->GetDefaultData();
  Vector3 out;
  EXPECT_TRUE(nav->RandomPoint(data, out));
  EXPECT_TRUE(nav->RandomPoint(data, out, NavigationQueryFilter::StaticClass()));
  EXPECT_FALSE(nav->RandomPoint(data, out, NoPolygonFilter::StaticClass()));
  EXPECT_FALSE(nav->RandomWalkablePointNear(data, {500, 500, 0}, 300, out, NoPolygonFilter::StaticClass()));
  EXPECT_TRUE(nav->RandomWalkablePointNear(data, {500, 500, 0}, 300, out, Actor::StaticClass()));

  NavigationPath path;
  EXPECT_FALSE(nav->ProjectPoint(nullptr, {500, 500, 0}, {}, out));
  EXPECT_FALSE(nav->RandomWalkablePointNear(nullptr, {500, 500, 0}, 300, out));
  EXPECT_FALSE(nav->RandomPoint(nullptr, out));
  EXPECT_FALSE(nav->FindPathSync(nullptr, {100, 100, 0}, {900, 900, 0}, path));
  EXPECT_FALSE(nav->Raycast(nullptr, {100, 100, 0}, {900, 900, 0}, out));
}

TEST_F(WorldNavigationTest, ALevelLeavingTakesItsGeometryAlong) {
  auto* floor = navtest::SpawnFloor(world, 0, 0, 1000, 1000);
  WorldNavigation* nav = CreateWorldNavigation(&world);
  NavigationData* data = nav->GetDefaultData();
  Vector3 out;
  ASSERT_TRUE(nav->ProjectPoint(data, {500, 500, 0}, {}, out));
  nav->RemoveLevel(world.GetPersistentLevel());
  EXPECT_FALSE(nav->ProjectPoint(data, {500, 500, 0}, {}, out));
  // A destroyed actor's boxes are gone at the next refresh.
  navtest::SpawnFloor(world, 2000, 0, 3000, 1000);
  floor->Destroy();
  nav->RefreshLevel(world.GetPersistentLevel());
  EXPECT_FALSE(nav->ProjectPoint(data, {500, 500, 0}, {}, out));
  EXPECT_TRUE(nav->ProjectPoint(data, {2500, 500, 0}, {}, out));
}
