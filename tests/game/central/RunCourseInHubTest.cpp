// The course of a run in a world of the game (its hub, save data and player control): what the
// level start and the run's end do to the saved progress, the rewards' saved counter, the direct
// level switches and the small script entries of the rules.
#include <gtest/gtest.h>

#include "game/central/CentralAccess.h"
#include "game/central/RewardRecord.h"
#include "game/central/RunCourse.h"
#include "game/central/RunRules.h"
#include "game/central/RunScore.h"
#include "game/central/RunTick.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/SimpleRootActor.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/LevelCellGrid.h"
#include "game/state/SaveKindTables.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// Sets up a run in a world with a hub, save data and a player control, then calls the run's
// functions directly and reads the effect from the rules and the save. The rules become the
// world's rules object before play begins, and row 1 is selected afterwards, so the tests start
// from a known row. Values that a call should change are first set to something else, so a call
// that does nothing fails.
struct HubRun {
  LocalControlWorld world;
  RunRules* rules = nullptr;
  GameCharacter* character = nullptr;
  HubRun() {
    rules = world.test.Spawn<RunRules>();
    world.test.world().SetRulesObject(rules);
    // Set before play begins, so that it already holds for a layout asked for during the start of
    // play.
    rules->Grid->LayoutOnly = true;
    character = world.test.Spawn<GameCharacter>();
    world.BeginPlay();
    rules->SelectRow(1);
  }
  GameSaveData* Save() { return world.hub->GetGameStateManager()->GetSaveData(); }
};

TEST(RunCourseInHubTest, TheRunsSavedLevelTextGoesAtTheLevelStartAndAtTheRunsEnd) {
  HubRun run;
  ASSERT_NE(run.Save(), nullptr);
  run.Save()->GetKindTables()->Text = WideText(u"Vault1");
  OnStartTriggered(run.rules, run.character);
  EXPECT_TRUE(run.rules->RunActive);
  EXPECT_TRUE(run.Save()->GetKindTables()->Text.IsEmpty());
  // Filled again because the level start has just emptied it; without this the last check would
  // pass even if the end of the run cleared nothing.
  run.Save()->GetKindTables()->Text = WideText(u"Vault2");
  EndRun(run.rules, run.character);
  EXPECT_TRUE(run.Save()->GetKindTables()->Text.IsEmpty());
}

TEST(RunCourseInHubTest, ARunRewardRaisesThePlayersSavedCounter) {
  HubRun run;
  ASSERT_NE(run.world.control, nullptr);
  run.Save()->Options.SavedCounter = 2;
  // The counter starts at 2 and gets one reward with the row unflagged and one with it flagged, so
  // it ends at 4; counting only one kind would give 3.
  for (bool flagged : {false, true}) {
    run.rules->CurrentRow()->Flagged = flagged;
    RewardRecord record;
    AddRowReward(run.rules, record);
  }
  EXPECT_EQ(run.Save()->Options.SavedCounter, 4) << "one more for every reward, flagged or not";
}

TEST(RunCourseInHubTest, TheDirectSwitchesSetTheRowsFlagAndLayOutItsLevel) {
  HubRun run;
  Actor* trigger = run.world.test.Spawn<SimpleRootActor>();
  Actor* portal = run.world.test.Spawn<SimpleRootActor>();
  run.rules->StartTrigger = trigger;
  run.rules->ReturnPortal = portal;
  struct Case {
    bool flagged;
    uint8_t row;
  };
  for (const Case c : {Case{true, 3}, Case{false, 2}}) {
    // The row starts with the opposite flag, so the switch itself has to write it: row 3 goes from
    // unflagged to flagged, row 2 the other way.
    run.rules->FindRow(c.row)->Flagged = !c.flagged;
    run.rules->Grid->LayoutBusy = 1;  // a layout of before: the switch releases it
    // The place depends on the row, x = 300 for row 3 and 200 for row 2, so the trigger's place
    // from the first pass cannot satisfy the second.
    const Vector3 place{100.0f * c.row, 0.0f, 0.0f};
    // The first place goes to the start trigger and the last one to the return portal, as the
    // checks below show.
    if (c.flagged) run.rules->SwitchLevelFlagged(c.row, place, Rotation{0.0f, 90.0f, 0.0f}, Vector3{5.0f, 6.0f, 7.0f});
    else run.rules->SwitchLevelUnflagged(c.row, place, Rotation{0.0f, 90.0f, 0.0f}, Vector3{5.0f, 6.0f, 7.0f});
    EXPECT_EQ(run.rules->RowIndex, c.row);
    EXPECT_EQ(bool(run.rules->FindRow(c.row)->Flagged), c.flagged);
    EXPECT_GT(run.rules->Grid->LayoutRequests.Num(), 1) << "the level was laid out";
    EXPECT_TRUE(trigger->GetLocation().Equals(place));
    EXPECT_TRUE(portal->GetLocation().Equals(Vector3{5.0f, 6.0f, 7.0f}));
  }
}

TEST(RunCourseInHubTest, TheSmallScriptEntriesOfTheRules) {
  HubRun run;
  Actor* extra = run.world.test.Spawn<Actor>();
  run.rules->SetPortalExtra(extra);
  EXPECT_EQ(run.rules->PortalExtra, extra);

  Actor* a = run.world.test.Spawn<Actor>();
  Actor* b = run.world.test.Spawn<Actor>();
  // The same actor is listed twice: removal has to take both entries and leave b, not stop at the
  // first match.
  run.rules->ViewLists[1] = {a, b, a};
  run.rules->RemoveCounterTarget(a);
  ASSERT_EQ(run.rules->ViewLists[1].Num(), 1);
  EXPECT_EQ(run.rules->ViewLists[1][0], b);

  // The debug entries only report.
  run.rules->CurrentRow()->LevelIndex = 3;
  // The counter is the current row's level index, written as a decimal number with six places. The
  // check after it makes sure that the report leaves the index as it was.
  EXPECT_EQ(ShowCounterStatus(run.rules), WideText(u"Counter = 3.000000"));
  EXPECT_EQ(run.rules->CurrentRow()->LevelIndex, 3);
  // Without a rules object the list is an empty text.
  EXPECT_EQ(ListEffects(nullptr), WideText());
}

}  // namespace
