// Run results: the banked score and part, the mode's saved record and the results screen's lines.
#include <gtest/gtest.h>

#include "game/central/RunResults.h"
#include "game/central/WorldHub.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/SaveKindTables.h"
#include "runtime/config/ConfigStore.h"
#include "tests/game/screens/EffectRulesFixture.h"
#include "tests/support/HubTestFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Sets up a row through the fixture, runs ShowRunResults on it and checks both the returned lines
// and what the call stores. Two tests pass their own SaveKindTables; the other two leave the
// tables out and read the save data of a hub that has to be started first. Repeating the call
// banks the run again, so the tests count their calls and expect sums. With the step factor at 1,
// an unflagged score is the counter plus one, times the event value, times the event count.
TEST(RunResultsTest, BankedScoreGrowsByEveryScoreAndTheBestLevelOnlyRises) {
  EffectRulesFixture f;
  SaveKindTables tables;
  f.row->StepFactor = 1.0f;
  f.row->EventAValue = 1;
  f.row->ScoreDivisor = 10;
  // Read before the first run, so the check holds whatever total new tables begin with.
  const int32_t startBank = tables.Total;
  struct Run {
    int32_t level, eventsA;
  } runs[] = {{4, 7}, {1, 0}, {2, -9}};  // then a shorter run with 0, one with a negative score
  int32_t banked = startBank;
  for (const Run& run : runs) {
    f.row->LevelIndex = run.level;
    f.row->EventCountA = run.eventsA;
    // The scores are 5 x 7 = 35, 2 x 0 = 0 and 3 x -9 = -27, so the total goes to start + 35,
    // stays there, then drops to start + 8. The divisor of 10 does not touch this total.
    const int32_t score = static_cast<int32_t>(static_cast<float>(run.level + 1) * run.eventsA);
    ShowRunResults(f.rules, tables);
    banked += score;
    EXPECT_EQ(tables.Total, banked) << "level " << run.level;
  }
  const SaveKindEntry* entry = FindKindEntry(tables, 1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->BestLevel, 5) << "counter 4 + 1, kept through shorter runs";
  // MaxLevel holds the bare counter, BestLevel the counter plus one.
  EXPECT_EQ(entry->MaxLevel, 4);
  EXPECT_EQ(entry->BestScore, 35);
  EXPECT_EQ(entry->TotalScore, 35 + 0 - 27);
  EXPECT_EQ(entry->TotalLevelsOrExtras, 4 + 1 + 2);
  EXPECT_EQ(FindKindEntrySecond(tables, 1)->TotalScore, 0) << "unflagged runs use the first table";
}

TEST(RunResultsTest, FlaggedAndUnflaggedRowsShowTheirLines) {
  EffectRulesFixture f;
  SaveKindTables tables;
  f.row->ScoreDivisor = 4;
  f.row->StepFactor = 1.0f;
  f.row->EventAValue = -1;
  f.row->EventCountA = 7;  // score -7: the banked share is -7 / 4 = -1
  RunResults plain = ShowRunResults(f.rules, tables);
  // The title is not part of Pairs, hence the plus one: 12 pairs here, 7 for the flagged row
  // below. In both layouts the pair before the last holds the share.
  EXPECT_EQ(plain.Pairs.Num() + 1, 13) << "the title and the pairs after the score line";
  EXPECT_EQ(plain.Pairs[plain.Pairs.Num() - 2].Value.ToUtf8(), "-1");
  EXPECT_EQ(plain.Pairs.Last().Value.ToUtf8(), "-7");
  EXPECT_EQ(plain.ScoreLine.ToUtf8(), "Score of this run, all counted -7");

  // The row still carries its 7 A events worth -1, yet the flagged score is 3 x 2 = 6, because
  // flagged runs score the extra events alone.
  f.row->Flagged = 1;
  f.row->ExtraEventValue = 3;
  f.rules->ExtraEventCount = 2;
  f.row->ScoreDivisor = 0;  // the data check reports it; the share is the undivided score
  RunResults flagged = ShowRunResults(f.rules, tables);
  EXPECT_EQ(flagged.Pairs.Num() + 1, 8);
  EXPECT_EQ(flagged.Pairs[flagged.Pairs.Num() - 2].Value.ToUtf8(), "6");
  EXPECT_EQ(FindKindEntrySecond(tables, 1)->TotalLevelsOrExtras, 2) << "flagged runs fold the extra events";
  EXPECT_EQ(FindKindEntrySecond(tables, 1)->TotalScore, 6);
}

TEST(RunResultsTest, EachRunBanksItsPartIntoTheSavedOptions) {
  EffectRulesFixture f;
  TempDir config{"gw-runresults"};
  TravelRecordingHub* hub = StartRecordingHub(f.world, config.Path(), u"Start");
  ASSERT_NE(hub, nullptr);
  GameSaveData* save = hub->GetGameStateManager()->GetSaveData();
  ASSERT_NE(save, nullptr);
  // Starting above zero shows that the part is added to the option and does not replace it: 5 + 2
  // + 2 = 9.
  save->Options.OptionInt = 5;
  f.row->StepFactor = 1.0f;
  f.row->EventAValue = 1;
  f.row->EventCountA = 9;
  f.row->ScoreDivisor = 4;  // score 9, part 2
  EXPECT_EQ(ShowRunResults(f.rules).Part, 2);
  ShowRunResults(f.rules);
  EXPECT_EQ(save->Options.OptionInt, 9);
  DeleteConfigStore();
}

TEST(RunResultsTest, EachRunIsRecordedInItsStatisticsListAndTheListsKeepTheBestRuns) {
  EffectRulesFixture f;
  TempDir config{"gw-runstatistics"};
  TravelRecordingHub* hub = StartRecordingHub(f.world, config.Path(), u"Start");
  ASSERT_NE(hub, nullptr);
  GameSaveData* save = hub->GetGameStateManager()->GetSaveData();
  ASSERT_NE(save, nullptr);
  f.row->StepFactor = 1.0f;
  f.row->EventAValue = 1;
  f.row->EventCountA = 6;
  f.row->LevelIndex = 2;  // score (2 + 1) x 6 = 18
  ShowRunResults(f.rules);
  ASSERT_EQ(save->StatisticsRecords.First.Num(), 1) << "an unflagged run goes to the first list";
  EXPECT_TRUE(save->StatisticsRecords.Second.IsEmpty());
  // This reference is good until the list changes. Later runs may move the elements, so the checks
  // after them index the list again.
  const RankedEntry& run = save->StatisticsRecords.First[0];
  EXPECT_EQ(run.Score(), 18);
  EXPECT_EQ(run.FirstGroup[2], 6) << "events A";
  EXPECT_EQ(run.FirstGroup[7], 3) << "the level reached";
  EXPECT_EQ(FindHighestRanked(save->StatisticsRecords, true), &run) << "the standings and summary read it";

  // Beyond the kept count the lowest score goes: the 18 stays, one run of score 0 is dropped.
  f.row->EventCountA = 0;
  for (int32_t i = 0; i < kMaxStatisticsRecords; ++i) ShowRunResults(f.rules);
  ASSERT_EQ(save->StatisticsRecords.First.Num(), kMaxStatisticsRecords);
  EXPECT_EQ(save->StatisticsRecords.First[0].Score(), 18);

  // The first list is full by now, which must not keep this run out of the second.
  f.row->Flagged = 1;
  ShowRunResults(f.rules);
  EXPECT_EQ(save->StatisticsRecords.Second.Num(), 1) << "a flagged run goes to the second list";
  DeleteConfigStore();
}

}  // namespace
