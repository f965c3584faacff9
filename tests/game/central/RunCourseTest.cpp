// The course of a run: portal keywords, the start of a level, next-level requests and death, each
// changing the run once.
#include <gtest/gtest.h>

#include "game/characters/GameCharacter.h"

#include "game/central/RewardRecord.h"
#include "game/central/RunCourse.h"
#include "game/library/OutsideBaseActorA.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/world/TimerService.h"
#include "tests/game/screens/EffectRulesFixture.h"

namespace {

// Puts a run in the hub with a portal, a return station, a start trigger and a character, then
// drives it through portal use, the start, level requests and death. Row 0 is selected at first
// and the mode portals select row 1, so the row index shows whether a mode was chosen. Two things
// hold back a repeated change: a pending layout and a change already made in the same frame. The
// tests therefore set the layout flag by hand and tick the world between steps to try each one
// alone.
struct RunFixture : EffectRulesFixture {
  Actor* portal = nullptr;
  Actor* returnStation = nullptr;
  Actor* startTrigger = nullptr;
  GameCharacter* character = nullptr;
  RunFixture() {
    rules->Grid->LayoutOnly = true;
    rules->SelectRow(0);
    rules->InHub = 1;
    // The portal stands away from the origin, where the station and the trigger are, so moving
    // either one to it shows in its location.
    portal = world.SpawnAt<Actor>(Vector3{100.0f, 200.0f, 0.0f});
    returnStation = world.SpawnAt<Actor>(Vector3{});
    startTrigger = world.SpawnAt<Actor>(Vector3{});
    character = world.SpawnAt<GameCharacter>(Vector3{});
    rules->ReturnPortal = returnStation;
    rules->StartTrigger = startTrigger;
    row->AllowanceStart = 5;
    row->LimitBase = 4;
  }
};

TEST(RunCourseTest, StartOfPlayResetsTheRowsAndMakesTheEffectList) {
  RunFixture f;
  // The list is destroyed and its pointer cleared, so that the check at the end can only pass on a
  // list the start of play made.
  Destroy(f.rules->EffectList.Get());
  f.rules->EffectList = nullptr;
  f.row->Allowance = 0;
  f.row->Flagged = 1;
  f.row->EventCountA = 4;
  StartRunPlay(f.rules);
  EXPECT_TRUE(f.rules->InHub);
  EXPECT_EQ(f.rules->RowIndex, 1);
  EXPECT_EQ(f.row->Allowance, 5);
  EXPECT_FALSE(f.row->Flagged);
  EXPECT_EQ(f.row->EventCountA, 0);
  EXPECT_NE(CastObject<TimedEffectList>(f.rules->EffectList), nullptr);
}

TEST(RunCourseTest, TheWorldsStartOfPlayBeginsInTheHub) {
  RunFixture f;
  f.row->Flagged = 1;
  // Lowered first, so the world's start of play has to raise it.
  f.rules->InHub = 0;
  f.world.BeginPlay();
  EXPECT_TRUE(f.rules->InHub);
  EXPECT_EQ(f.rules->RowIndex, 1);
  EXPECT_FALSE(f.row->Flagged);
}

TEST(RunCourseTest, ReturnKeywordOnlyMovesTheReturnStationEvenWithTheNextLevelKeyword) {
  RunFixture f;
  // The name carries a return, a next-level and a mode keyword at once; the return keyword wins
  // and the others have no effect. The portal is still remembered as the restart portal.
  EXPECT_TRUE(OnPortalUsed(f.rules, f.portal, NameValue("Leave_NextLevel_Cave")));
  EXPECT_EQ(f.returnStation->GetLocation(), f.portal->GetLocation());
  EXPECT_EQ(f.rules->RowIndex, 0) << "no mode chosen";
  EXPECT_EQ(f.rules->NextLevelTrigger, nullptr) << "no next level";
  EXPECT_EQ(f.startTrigger->GetLocation(), Vector3{});
  EXPECT_EQ(f.rules->RestartPortal, f.portal);
}

TEST(RunCourseTest, ModePortalsStartPracticeOrFlaggedRuns) {
  {
    RunFixture f;
    // A level left from an earlier run: choosing a mode has to put it back to 0.
    f.row->LevelIndex = 7;
    ASSERT_TRUE(OnPortalUsed(f.rules, f.portal, NameValue("Cave_Practice")));
    EXPECT_EQ(f.rules->RowIndex, 1);
    EXPECT_FALSE(f.row->Flagged);
    EXPECT_EQ(f.row->LevelIndex, 0);
    EXPECT_EQ(f.startTrigger->GetLocation(), f.portal->GetLocation()) << "the start trigger waits at the portal";
  }
  {
    RunFixture f;
    ASSERT_TRUE(OnPortalUsed(f.rules, f.portal, NameValue("Cave")));
    EXPECT_EQ(f.rules->RowIndex, 1);
    EXPECT_TRUE(f.row->Flagged);
    // The portal leaves the allowance at 0; the start trigger then fills it from AllowanceStart,
    // which the fixture set to 5.
    EXPECT_EQ(f.row->Allowance, 0);
    f.world.Tick(0.1f);
    OnStartTriggered(f.rules, f.character);
    EXPECT_EQ(f.row->Allowance, 5) << "the first start refills the allowance";
    EXPECT_TRUE(f.rules->RunActive);
    EXPECT_FALSE(f.rules->InHub);
  }
  {
    RunFixture f;
    // The result is true although nothing was chosen: it says that the use was not refused, not
    // that a mode began.
    EXPECT_TRUE(OnPortalUsed(f.rules, f.portal, NameValue("Nowhere")));
    EXPECT_EQ(f.rules->RowIndex, 0) << "a portal of no mode chooses nothing";
  }
}

TEST(RunCourseTest, NextLevelRequestsChangeTheRunOnce) {
  RunFixture f;
  f.rules->SelectRow(1);
  f.rules->Grid->LayoutBusy = 1;
  EXPECT_FALSE(RequestNextLevel(f.rules, f.portal)) << "a layout is pending";
  EXPECT_FALSE(OnPortalUsed(f.rules, f.portal, NameValue("Cave_NextLevel")));
  EXPECT_FALSE(OnPortalUsed(f.rules, f.portal, NameValue("Tower"))) << "no new mode during a layout";
  EXPECT_EQ(f.rules->RowIndex, 1);
  EXPECT_EQ(f.row->LevelIndex, 0);
  f.rules->Grid->LayoutBusy = 0;
  // Same frame as the refused calls above, so a refused request does not use up the frame's one
  // change.
  EXPECT_TRUE(RequestNextLevel(f.rules, f.portal));
  EXPECT_EQ(f.row->LevelIndex, 1);
  // The accepted request started a layout; clearing the flag leaves the same-frame rule as the
  // only reason for the next refusals.
  f.rules->Grid->LayoutBusy = 0;
  EXPECT_FALSE(RequestNextLevel(f.rules, f.portal)) << "a second request in the same frame";
  EXPECT_FALSE(OnPortalUsed(f.rules, f.portal, NameValue("Cave_NextLevel")));
  EXPECT_EQ(f.row->LevelIndex, 1);
  // Moves on to a new frame, where one more request is accepted and the level goes from 1 to 2.
  f.world.Tick(0.1f);
  f.rules->Grid->LayoutBusy = 0;
  EXPECT_TRUE(OnPortalUsed(f.rules, f.portal, NameValue("Cave_NextLevel"))) << "a later frame";
  EXPECT_EQ(f.row->LevelIndex, 2);
}

TEST(RunCourseTest, DeathInTheHubRespawnsAtOnceWithoutResults) {
  RunFixture f;
  EXPECT_TRUE(OnPlayerCharacterDied(f.rules, f.character));
  EXPECT_FALSE(OnPlayerCharacterDied(f.rules, f.character)) << "a second death in the frame";
  // No respawn timer exists, because a death in the hub is handled within the call.
  EXPECT_FALSE(f.world.world().GetTimerService().TimerExists(f.rules->RespawnTimer));
  EXPECT_TRUE(f.rules->InHub);
  EXPECT_FALSE(f.rules->ShowResults);
  EXPECT_TRUE(f.rules->ArchivedRewards.IsEmpty());
}

TEST(RunCourseTest, DeathInARunEndsItOnceAfterTheDelay) {
  RunFixture f;
  ASSERT_TRUE(OnPortalUsed(f.rules, f.portal, NameValue("Cave_Practice")));
  f.world.Tick(0.1f);
  OnStartTriggered(f.rules, f.character);
  // One reward in the row, so the archive shows whether the results were taken: 1 entry at the
  // end, where taking them twice would give 2.
  f.row->RowRewards.Add(RewardRecord{});
  f.row->EndMultiplier = 0.5f;
  f.rules->Grid->LayoutBusy = 1;  // the next level is still being laid out
  EXPECT_TRUE(OnPlayerCharacterDied(f.rules, f.character));
  // The row's end multiplier is taken over at the death itself, before the respawn.
  EXPECT_FLOAT_EQ(f.rules->ScoreMultiplier, 0.5f);
  EXPECT_FALSE(OnPlayerCharacterDied(f.rules, f.character)) << "twice in one frame";
  // A later frame, so the same-frame rule no longer applies and the waiting respawn has to refuse
  // the second death.
  f.world.Tick(0.5f);
  EXPECT_FALSE(OnPlayerCharacterDied(f.rules, f.character)) << "while the respawn waits";
  EXPECT_TRUE(f.rules->RunActive);
  // Four more steps of 0.5 s bring the time since the death to 2.5 s, past the respawn delay, and
  // only then does the run end.
  f.world.Tick(0.5f, 4);
  EXPECT_FALSE(f.rules->RunActive);
  EXPECT_TRUE(f.rules->InHub);
  EXPECT_EQ(f.rules->RowIndex, 0);
  EXPECT_EQ(f.rules->ArchivedRewards.Num(), 1) << "the results were taken once";
  EXPECT_TRUE(f.row->RowRewards.IsEmpty());
  EXPECT_FALSE(f.rules->Grid->LayoutBusy) << "the end of the run released the pending layout";
}

TEST(RunCourseTest, TheStartEntersEachSizedVolumeTheCharacterStandsIn) {
  for (const bool inside : {false, true}) {
    RunFixture f;
    // Spawned at the origin, where the character stands, so that it is inside the volume when the
    // level starts.
    if (inside) f.world.SpawnAt<OutsideBaseActorA>(Vector3{});
    OnStartTriggered(f.rules, f.character);
    // A place entered starts the tick; outside every volume it waits.
    EXPECT_EQ(static_cast<bool>(f.rules->TickTimerActive), inside);
  }
}

}  // namespace
