// The grid in a world: the finish timer after the last piece, releasing pieces by the two flags,
// and a layout that waits for the previous level's pieces and runs once the last has gone.
#include <gtest/gtest.h>

#include "game/central/RunRules.h"
#include "game/central/SubLevelScriptObject.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/StreamingLevel.h"
#include "runtime/platform/Random.h"
#include "tests/game/central/RulesTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// Counts calls instead of populating the level, which leaves the streamed pieces as the only
// content and makes the end of a layout observable.
class CountingRules : public RunRules {
  GW_CLASS(CountingRules, RunRules)
 public:
  void PopulateLevel() override { ++populated; }
  int populated = 0;
};

// Spawns the rules into a fresh world for each test and selects row 1 before play begins. The grid
// belongs to the rules object, so grid() is valid only once SetUp has passed its assertions.
struct StreamingFixture : testing::Test {
  TestWorld test;
  CountingRules* rules = nullptr;
  void SetUp() override {
    rules = test.Spawn<CountingRules>();
    ASSERT_NE(rules, nullptr);
    RulesTableRow* row = rules->FindRow(1);
    ASSERT_NE(row, nullptr);
    rules->SelectRow(1);
    test.BeginPlay();
  }
  LevelCellGrid& grid() { return *rules->Grid; }
};

// Ticks until the last queued piece has loaded (each piece streams in over a few frames).
void StreamAll(TestWorld& test, LevelCellGrid& grid) {
  // Both conditions are needed: the queue is already empty while the last piece is still loading,
  // and CurrentPiece covers that time. The 400 frames, 6.4 s of game time, keep a piece that never
  // loads from hanging the test; the assertion after the loop then reports it.
  for (int frame = 0; frame < 400 && (grid.CurrentPiece || !grid.SpawnQueue.IsEmpty()); ++frame) {
    ASSERT_LE(grid.Loading.Num(), 1) << "one piece streams at a time";
    test.Tick(0.016f);
  }
  ASSERT_EQ(grid.CurrentPiece, nullptr);
}

// Follows one layout from the queue to the finished level: the pieces load in turn, the finish
// delay passes, and then records, script objects, floors and collision are compared with what the
// layout asked for.
TEST_F(StreamingFixture, PiecesStreamInOneAfterAnotherAndTheLevelStartsHalfASecondLater) {
  PlatformSrand(2);
  rules->LayOutLevel();
  EXPECT_TRUE(grid().LayoutBusy);
  const int32_t pieces = grid().PieceList.Num();
  ASSERT_GE(pieces, 2);
  EXPECT_EQ(grid().SpawnQueue.Num(), pieces - 1) << "the first spawns at once, the rest wait";
  StreamAll(test, grid());
  ASSERT_EQ(grid().Spawned.Num(), pieces);
  EXPECT_EQ(rules->populated, 0);
  EXPECT_TRUE(grid().LayoutBusy) << "a next-level request now is refused";
  // The delay starts with the last piece, not with LayOutLevel, so these two ticks are measured
  // from the end of StreamAll: 0.3 s is too early, 0.6 s is enough.
  test.Tick(0.3f);
  EXPECT_EQ(rules->populated, 0);
  test.Tick(0.3f);
  EXPECT_EQ(rules->populated, 1);
  EXPECT_FALSE(grid().LayoutBusy);
  EXPECT_EQ(grid().PassCount, 1) << "a busy grid with nothing released lays nothing out again";

  // Every piece stands where the layout put it, its script object told its instance name.
  for (int32_t i = 0; i < pieces; ++i) {
    const LevelTileRecord& record = grid().PieceList[i];
    // Compares addresses, not contents: the lookup by instance text must lead back to this very
    // entry, which also fails if two records share a text.
    const LevelTileRecord* named = grid().FindNamedRecord(record.InstanceText);
    EXPECT_EQ(named, &record) << record.ChosenName.ToUtf8();
  }
  for (const WeakObjectPtr<ObjectBase>& piece : grid().Spawned) {
    auto* instance = CastObject<StreamingLevel>(piece);
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->IsLoaded());
    auto* script = CastObject<SubLevelScriptObject>(instance->GetLoadedLevel()->GetScriptActor());
    ASSERT_NE(script, nullptr) << instance->levelName.ToNarrowString();
    // rfind with position 0 can match only at the start, so a result of 0 means that the instance
    // name begins with the level's unique name followed by _1.
    EXPECT_EQ(script->InstanceName.ToUtf8().rfind(instance->GetUniqueName().ToNarrowString() + "_1", 0), 0u);
    EXPECT_EQ(script->LevelTransform.GetLocation(), instance->transform.GetLocation());
    bool floorPlaced = false;
    for (Actor* actor : instance->GetLoadedLevel()->GetActorEntries()) {
      if (actor && actor->HasTag(NameValue("Floor"))) {
        const Vector3 at = actor->GetLocation();
        // The floor's x and y must equal the instance's exactly, with no tolerance. A later Floor
        // actor overwrites the flag, so a misplaced one is reported on the spot instead of being
        // hidden by the next.
        floorPlaced = at.x == instance->transform.GetLocation().x && at.y == instance->transform.GetLocation().y;
        if (!floorPlaced) ADD_FAILURE() << at.x << "," << at.y << " vs " << instance->transform.GetLocation().x;
      }
    }
    EXPECT_TRUE(floorPlaced) << instance->levelName.ToNarrowString();
  }

  // The pieces are geometry: straight down from the start position there is the start floor.
  PhysicsScene* scene = PhysicsScene::Find(&test.world());
  ASSERT_NE(scene, nullptr);
  HitResult hit;
  const Vector3 start = grid().StartLocation;
  // The trace runs 1000 units straight down from the start position, so it hits only if the start
  // piece's collision is in the physics scene and lies below that point. The hit height must then
  // agree with the grid's origin.
  ASSERT_TRUE(scene->LineTraceSingle(hit, start, start - Vector3(0, 0, 1000), CollisionChannel_Visibility));
  const Actor* floor = CastObject<Actor>(hit.actor.Get());
  ASSERT_NE(floor, nullptr);
  EXPECT_TRUE(floor->HasTag(NameValue("StartPiece")));
  EXPECT_NEAR(hit.location.z, grid().Origin.z, 0.01f);
}

// Runs two layouts in a row. PassCount tells the request from the walk: it stays at 1 while old
// pieces are still being released and becomes 2 once the second walk has run.
TEST_F(StreamingFixture, TheNextLevelReleasesEveryPieceButTheOneThatAskedForIt) {
  PlatformSrand(3);
  rules->LayOutLevel();
  StreamAll(test, grid());
  // Outlasts the half-second finish delay, which clears LayoutBusy; the second layout below needs
  // the grid to be idle.
  test.Tick(0.6f);
  ASSERT_FALSE(grid().LayoutBusy);
  // The exit piece (spawned first: the queue is served from its end) asks for the next level.
  auto* exit = CastObject<StreamingLevel>(grid().Spawned[0]);
  ASSERT_NE(exit, nullptr);
  // The trigger is the script actor inside the loaded level, not the StreamingLevel held in
  // Spawned, so the grid has to match one to the other to know which piece to keep.
  rules->NextLevelTrigger = exit->GetLoadedLevel()->GetScriptActor();
  const float height = grid().Origin.z;
  rules->AdjustCounter(1);
  rules->LayOutLevel();
  // The height changes as soon as the layout is requested, although its walk has not run yet.
  EXPECT_NE(grid().Origin.z, height);
  EXPECT_EQ(grid().Spawned.Num(), 1) << "the exit stays";
  EXPECT_FALSE(grid().Released.IsEmpty());
  EXPECT_EQ(grid().PassCount, 1) << "the walk waits for the old pieces";
  for (int frame = 0; frame < 100 && !grid().Released.IsEmpty(); ++frame) test.Tick(0.016f);
  EXPECT_TRUE(grid().Released.IsEmpty());
  EXPECT_EQ(grid().PassCount, 2) << "then it ran";
  StreamAll(test, grid());
  EXPECT_TRUE(exit->IsLoaded()) << "the piece the player stands in is kept";
  int32_t loaded = 0;
  // Adds one for each loaded level. Together with the size check below, this catches both an old
  // piece that stayed loaded and one that was unloaded but left its entry in the world.
  for (StreamingLevel* level : test.world().GetStreamingLevels()) loaded += level->IsLoaded();
  EXPECT_EQ(loaded, grid().Spawned.Num()) << "the old level's pieces are unloaded";
  EXPECT_EQ(static_cast<int32_t>(test.world().GetStreamingLevels().size()), grid().Spawned.Num())
      << "and their records are gone from the world";
}

// A false result does not mean that nothing happened: with no pieces to release, the flags still
// clear the trigger, or LayoutBusy and the piece count.
TEST_F(StreamingFixture, ResetWithNothingSpawnedReportsNothingAndChangesNothing) {
  ObjectBase* trigger = CreateObject<ObjectBase>();
  rules->NextLevelTrigger = trigger;
  grid().LayoutBusy = 1;
  EXPECT_FALSE(grid().ResetSpawnedPools(false, false));
  EXPECT_EQ(rules->NextLevelTrigger, trigger);
  EXPECT_TRUE(grid().LayoutBusy);
  EXPECT_FALSE(grid().ResetSpawnedPools(false, true));
  EXPECT_EQ(rules->NextLevelTrigger, nullptr) << "either flag forgets the trigger";
  EXPECT_FALSE(grid().ResetSpawnedPools(true, false));
  EXPECT_FALSE(grid().LayoutBusy);
  EXPECT_EQ(grid().PlacedPieceCount, -1);
  Destroy(trigger);
}

// With no piece to load, no load can complete and start the finish timer, so Rebuild has to lead
// to the finish by itself. LayoutBusy is set by hand to show that it gets cleared.
TEST_F(StreamingFixture, ARebuildWithNoPiecesStillFinishesTheLayout) {
  grid().LayoutBusy = 1;
  grid().Pieces.Empty();
  grid().Rebuild();
  EXPECT_TRUE(grid().SpawnQueue.IsEmpty());
  test.Tick(kPieceFinishDelay + 0.1f);
  EXPECT_FALSE(grid().LayoutBusy) << "a level of no pieces must not block the next layout";
  EXPECT_EQ(rules->populated, 1);
}

// The old pieces are plain objects, not streaming levels, so this covers the waiting alone: they
// go one per tick, and the walk starts in the tick that empties Released.
TEST_F(StreamingFixture, ALayoutWaitsForReleasedPiecesAndRunsWhenTheLastHasGone) {
  ObjectBase* old[2] = {CreateObject<ObjectBase>(), CreateObject<ObjectBase>()};
  for (ObjectBase* piece : old) grid().Spawned.Add(piece);
  PlatformSrand(5);
  rules->LayOutLevel();
  EXPECT_TRUE(grid().LayoutBusy);
  EXPECT_EQ(grid().Released.Num(), 2) << "every piece but the trigger's is released";
  EXPECT_TRUE(grid().Spawned.IsEmpty());
  EXPECT_TRUE(grid().LayoutRequests.IsEmpty()) << "the walk waits";
  const float height = grid().Origin.z;

  test.Tick(0.016f);
  EXPECT_TRUE(grid().LayoutRequests.IsEmpty()) << "one released piece is still there";
  EXPECT_EQ(grid().Released.Num(), 1);
  test.Tick(0.016f);
  EXPECT_TRUE(grid().Released.IsEmpty());
  EXPECT_GE(grid().LayoutRequests.Num(), 2) << "the waiting walk ran";
  EXPECT_EQ(grid().Origin.z, height) << "as the same layout, not a new one";
  // Keeps ticking after the walk has run, because a waiting request that was not cleared would lay
  // the level out again and raise PassCount above 1.
  test.Tick(0.016f, 5);
  EXPECT_EQ(grid().PassCount, 1) << "and only once";
}

}  // namespace
