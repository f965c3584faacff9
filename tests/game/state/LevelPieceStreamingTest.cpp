// The grid in a world: the finish timer after the last piece, releasing pieces by the two flags,
// and a layout that waits for the previous level's pieces and runs once the last has gone.
#include <gtest/gtest.h>

#include "game/central/RunRules.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/platform/Random.h"
#include "tests/game/central/RulesTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// Replaces the populating step with a counter and does not call the base, so a test can read from
// populated whether, and how often, the finish timer has fired.
class CountingRules : public RunRules {
  GW_CLASS(CountingRules, RunRules)
 public:
  void PopulateLevel() override { ++populated; }
  int populated = 0;
};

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

// The queue is already empty when LayOutLevel returns, so the delay runs from that call. The two
// ticks straddle it: 0.3 s is short of half a second, 0.6 s in total is past it.
TEST_F(StreamingFixture, TheLevelStartsHalfASecondAfterItsPieces) {
  PlatformSrand(2);
  rules->LayOutLevel();
  EXPECT_TRUE(grid().LayoutBusy);
  EXPECT_TRUE(grid().SpawnQueue.IsEmpty());
  EXPECT_EQ(rules->populated, 0);
  test.Tick(0.3f);
  EXPECT_EQ(rules->populated, 0);
  EXPECT_TRUE(grid().LayoutBusy) << "a next-level request now is refused";
  EXPECT_EQ(grid().PassCount, 1) << "a busy grid with nothing released lays nothing out again";
  test.Tick(0.3f);
  EXPECT_EQ(rules->populated, 1);
  EXPECT_FALSE(grid().LayoutBusy);
}

// The three calls build on one another: with neither flag the trigger and LayoutBusy survive, the
// second flag alone clears just the trigger, and the first flag clears LayoutBusy and sets
// PlacedPieceCount to -1. The result is false each time because Spawned is empty.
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

// Two bare objects stand in for the old level's pieces. No trigger is set, so both move from
// Spawned to Released, and they then leave one per tick: 2, 1, 0.
TEST_F(StreamingFixture, ALayoutWaitsForReleasedPiecesAndRunsWhenTheLastHasGone) {
  ObjectBase* old[2] = {CreateObject<ObjectBase>(), CreateObject<ObjectBase>()};
  for (ObjectBase* piece : old) grid().Spawned.Add(piece);
  PlatformSrand(5);
  rules->LayOutLevel();
  EXPECT_TRUE(grid().LayoutBusy);
  EXPECT_EQ(grid().Released.Num(), 2) << "every piece but the trigger's is released";
  EXPECT_TRUE(grid().Spawned.IsEmpty());
  EXPECT_TRUE(grid().LayoutRequests.IsEmpty()) << "the walk waits";
  // Taken after LayOutLevel has set the height for this layout, so a deferred walk that started a
  // new layout would show up as a different value.
  const float height = grid().Origin.z;

  test.Tick(0.016f);
  EXPECT_TRUE(grid().LayoutRequests.IsEmpty()) << "one released piece is still there";
  EXPECT_EQ(grid().Released.Num(), 1);
  test.Tick(0.016f);
  EXPECT_TRUE(grid().Released.IsEmpty());
  EXPECT_GE(grid().LayoutRequests.Num(), 2) << "the waiting walk ran";
  EXPECT_EQ(grid().Origin.z, height) << "as the same layout, not a new one";
  test.Tick(0.016f, 5);
  EXPECT_EQ(grid().PassCount, 1) << "and only once";
}

}  // namespace
