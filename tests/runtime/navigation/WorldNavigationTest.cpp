/*
 * Checks how a world's navigation gathers box volumes from its levels and keeps its mesh in step
 * with them. Geometry is spawned or loaded first, then GetWorldNavigation and GetDefaultData give
 * the mesh that the queries take as an argument. Later changes to actors or streamed levels show
 * up in the answers only after a sync, run by the core ticker or by calling SyncLevels. SyncLevels
 * returns how many changes it picked up, 0 when there were none.
 */
#include "runtime/navigation/WorldNavigation.h"

#include <gtest/gtest.h>

#include "runtime/tasks/CoreTicker.h"
#include "runtime/navigation/NavigationQueryFilter.h"
#include "runtime/world/StreamingLevel.h"
#include "tests/runtime/navigation/NavigationTestLevel.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// A filter no polygon passes: polygons carry only the walkable flag.
class NoPolygonFilter : public NavigationQueryFilter {
  GW_CLASS(NoPolygonFilter, NavigationQueryFilter)
 public:
  NoPolygonFilter() { IncludeFlags = 0x2; }
};

// The reference is taken from the test world, so test has to be declared, and thereby constructed,
// before it.
struct WorldNavigationTest : testing::Test {
  TestWorld test;
  World& world = test.world();
};

}  // namespace

TEST_F(WorldNavigationTest, BuildsFromTheLevelsBoxVolumesIncludingTurnedOnes) {
  navtest::SpawnFloor(world, 0, 0, 2000, 2000);
  // A wall 1500 long along its own y, turned 90 degrees: it runs along x at y = 1000 from x = 0
  // to 1500.
  auto* turned = navtest::SpawnBox(world, {0, 0, 0}, {100, 100, 300}, 90.0f);
  turned->SetLocation({750, 1000, 150});
  // Half extents are in the box's own axes. After the 90 degree turn the 750 lies along world x,
  // so the wall covers x 0..1500 and y 950..1050.
  turned->box->SetBoxExtent({50, 750, 150});

  // An actor leads to the same navigation object as its world does, and creating one again returns
  // the existing object.
  WorldNavigation* nav = GetWorldNavigation(turned);
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(GetWorldNavigation(&world), nav);
  EXPECT_EQ(CreateWorldNavigation(&world), nav);
  EXPECT_EQ(GetWorldNavigation(nullptr), nullptr);
  NavigationData* data = nav->GetDefaultData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(nav->GetDataForAgent(data->GetAgent().radius, data->GetAgent().height), data);
  // Twice the radius fits no existing data, and the answer is null instead of the nearest match.
  EXPECT_EQ(nav->GetDataForAgent(data->GetAgent().radius * 2.0f, 0.0f), nullptr);

  // The turned wall blocks y-ward travel at x = 300; past its end (x > 1500) the way is clear.
  Vector3 hit;
  EXPECT_TRUE(nav->Raycast(data, {300, 500, 0}, {300, 1500, 0}, hit));
  EXPECT_FALSE(nav->Raycast(data, {1800, 500, 0}, {1800, 1500, 0}, hit));
  NavigationPath path;
  ASSERT_TRUE(nav->FindPathSync(data, {300, 500, 0}, {300, 1500, 0}, path));
  // The straight line is 1000 long, while the way round the end at x = 1500 takes more than 2600.
  EXPECT_GT(path.GetLength(), 2000.0f);
  EXPECT_EQ(nav->SyncLevels(), 0);  // nothing changed since the build

  // Moving the wall is seen at the next sync (the core ticker's).
  turned->SetLocation({750, 1000, 1500});
  TickCoreTickers(0.1f);
  EXPECT_FALSE(nav->Raycast(data, {300, 500, 0}, {300, 1500, 0}, hit));
}

TEST_F(WorldNavigationTest, BoxesThatOnlyOverlapCharactersAreNeitherFloorNorWall) {
  navtest::SpawnFloor(world, 0, 0, 2000, 2000);
  // A trigger across the whole floor (it would be a wall), and one floating off the floor (it
  // would be a floor of its own).
  auto* across = navtest::SpawnBox(world, {900, 0, 0}, {1100, 2000, 300});
  auto* apart = navtest::SpawnBox(world, {3000, 0, -50}, {4000, 1000, 0});
  // Only the response to the character channel changes, so that channel decides whether a box
  // counts as geometry.
  for (auto* trigger : {across, apart}) trigger->box->SetResponseToChannel(CollisionChannel_Character, CollisionResponse::Overlap);

  WorldNavigation* nav = GetWorldNavigation(&world);
  NavigationData* data = nav->GetDefaultData();
  ASSERT_NE(data, nullptr);
  Vector3 hit, out;
  EXPECT_FALSE(nav->Raycast(data, {500, 1000, 0}, {1500, 1000, 0}, hit));
  EXPECT_FALSE(nav->ProjectPoint(data, {3500, 500, 0}, {}, out));

  // Blocking characters again, the first one walls the floor off.
  across->box->SetResponseToChannel(CollisionChannel_Character, CollisionResponse::Block);
  nav->SyncLevels();
  EXPECT_TRUE(nav->Raycast(data, {500, 1000, 0}, {1500, 1000, 0}, hit));
}

TEST_F(WorldNavigationTest, FilterClassesAndMissingDataAnswerAsTheCallersExpect) {
  navtest::SpawnFloor(world, 0, 0, 1000, 1000);
  WorldNavigation* nav = GetWorldNavigation(&world);
  NavigationData* data = nav->GetDefaultData();
  Vector3 out;
  EXPECT_TRUE(nav->RandomPoint(data, out));
  // The base filter class gives the same success as no filter, while the filter that matches no
  // polygon turns the same query into a failure.
  EXPECT_TRUE(nav->RandomPoint(data, out, NavigationQueryFilter::StaticClass()));
  EXPECT_FALSE(nav->RandomPoint(data, out, NoPolygonFilter::StaticClass()));
  EXPECT_FALSE(nav->RandomWalkablePointNear(data, {500, 500, 0}, 300, out, NoPolygonFilter::StaticClass()));
  // A class that isn't a navigation filter is treated like no filter, so the query still succeeds.
  EXPECT_TRUE(nav->RandomWalkablePointNear(data, {500, 500, 0}, 300, out, Actor::StaticClass()));

  NavigationPath path;
  // Null data makes each query answer false, so callers may pass on the result of a failed lookup
  // unchecked.
  EXPECT_FALSE(nav->ProjectPoint(nullptr, {500, 500, 0}, {}, out));
  EXPECT_FALSE(nav->RandomWalkablePointNear(nullptr, {500, 500, 0}, 300, out));
  EXPECT_FALSE(nav->RandomPoint(nullptr, out));
  EXPECT_FALSE(nav->FindPathSync(nullptr, {100, 100, 0}, {900, 900, 0}, path));
  EXPECT_FALSE(nav->Raycast(nullptr, {100, 100, 0}, {900, 900, 0}, out));
}

// Both floors are 1000 x 1000 with their top at z = 0. The Annex's offset of 3000 puts its floor
// at x 3000..4000, so (3500,500) tells whether the piece is in the mesh. The level files must be
// written before TestWorld loads Room.
TEST(WorldNavigationStreamingTest, APieceStreamingInAndOutBringsAndTakesItsGeometry) {
  ScopedDataFolder data;
  data.Write("levels/Room.json", R"({ "actors": [
    { "class": "Actor", "name": "Floor", "location": [500, 500, -25],
      "components": [ { "name": "Box", "class": "BoxVolume", "members": { "BoxExtent": { "X": 500, "Y": 500, "Z": 25 } } } ] } ],
    "streaming": [ { "name": "Annex", "level": "Annex", "location": [3000, 0, 0] } ] })");
  data.Write("levels/Annex.json", R"({ "actors": [
    { "class": "Actor", "name": "AnnexFloor", "location": [500, 500, -25],
      "components": [ { "name": "Box", "class": "BoxVolume", "members": { "BoxExtent": { "X": 500, "Y": 500, "Z": 25 } } } ] } ] })");
  TestWorld test(u"Room");
  ASSERT_TRUE(test.problems.empty()) << test.problems.front();
  test.BeginPlay();
  World& world = test.world();
  WorldNavigation* nav = GetWorldNavigation(&world);
  NavigationData* navData = nav->GetDefaultData();
  Vector3 out;
  ASSERT_TRUE(nav->ProjectPoint(navData, {500, 500, 0}, {}, out));
  EXPECT_FALSE(nav->ProjectPoint(navData, {3500, 500, 0}, {}, out));

  StreamingLevel* annex = world.FindStreamingLevel(NameValue("Annex"));
  ASSERT_NE(annex, nullptr);
  ASSERT_TRUE(world.StreamInLevel(annex, true, true, {}));
  ASSERT_TRUE(annex->IsLoaded());
  // One piece arrived, so one change is reported. The mesh is brought up to date here, before the
  // point is queried.
  EXPECT_EQ(nav->SyncLevels(), 1);
  EXPECT_TRUE(nav->ProjectPoint(navData, {3500, 500, 0}, {}, out));

  world.StreamOutLevel(annex);
  // The world is ticked between the request to stream out and the sync that takes the piece's
  // floor away. The room's own floor must survive that.
  test.Tick(0.1f);
  EXPECT_EQ(nav->SyncLevels(), 1);
  EXPECT_FALSE(nav->ProjectPoint(navData, {3500, 500, 0}, {}, out));
  EXPECT_TRUE(nav->ProjectPoint(navData, {500, 500, 0}, {}, out));
}
