/*
 * Migrates saves of older formats into fresh save data and checks what is copied, what stays at
 * its default and what is worked out again from the player's progress. MigrateSaveData first
 * copies the parts that carry over, then replays the current track item's stage and the earlier
 * ones through MigrateProgressStep. That replay raises the progress level, sets flags and fills
 * ListC and ListB. Level and flags are not copied from the source, so their values in the target
 * come from the replay alone. The last test covers the name lookup and category numbering of
 * CompletionStats.
 */
#include "game/library/CompletionStats.h"
#include "game/state/GameSaveData.h"
#include "game/state/SaveDataMigration.h"
#include "tests/game/state/SaveDataTestObjects.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

NameValue N(const char* s) { return NameValue(s); }

// Both the fields that carry over and those that must not are given values other than the
// defaults, so a forgotten copy and an unwanted one both show up.
GameSaveData& SourceOfFormat(int32_t format) {
  GameSaveData& source = NewSaveData();
  source.FormatValue = format;
  source.Options.OptionText = u"Stored";
  source.Options.OptionLevel0 = 3;
  source.Options.ProgressLevel = 2;
  source.Options.OptionInt = 17;
  source.Options.SecondOptionText = u"second";
  source.Options.SavedCounter = 2;
  source.Options.OptionFlag = 1;
  source.Options.CollectedTexts = {u"kept"};
  // Key 3 is none of the flags a replay sets (11 and 13 to 16), so it would stand out if it were
  // carried over.
  AddSaveFlagValue(source.Options.Flags, 3, true);
  source.MeterValues.Add(N("Meter"), 0.75f);
  KeyedProgressEntry& level = FindOrAddKeyedProgress(source, u"Harbour");
  AppendTwoTextEntry(level.Records, {u"Door", u"Opened the door", 0, N("ref"), 14});
  level.Counter5 = 12.5f;
  level.Counter11 = 4;
  AddToKeyedEntrySet(level, N("Actor"), N("V"), u"x", 0);
  AddUniqueToKeyedEntryList(level, N("Value"));
  source.KindTables.Total = 900;
  source.KindTables.FirstTable[0].BestLevel = 6;
  source.Settings.Int24 = 99;
  return source;
}

// Leaves the track with a single item and makes it the current one; the number is the stage the
// replay starts from.
void PutCurrentItem(GameSaveData& data, int track, NameValue group, int32_t number) {
  data.TrackProgress.ItemArrays[track] = {TrackItem{group, number}};
  data.TrackProgress.CurrentItemIndices[track] = 0;
}

// A key that is absent and a key stored as false both count as not set.
bool FlagSet(const GameSaveData& data, uint8_t key) {
  const bool* flag = data.Options.Flags.Find(key);
  return flag && *flag;
}

TEST(SaveDataMigrationTest, FormatsAboveTwoLeaveTheTargetAtItsDefaults) {
  // The -1 shows that negative formats are refused too: only 0, 1 and 2 migrate.
  for (int32_t format : {3, 10000, 10002, -1}) {
    GameSaveData& target = NewSaveData();
    MigrateSaveData(nullptr, target, SourceOfFormat(format));
    EXPECT_TRUE(IsFreshSaveData(target)) << format;
  }
}

TEST(SaveDataMigrationTest, CopiesWhatCarriesOverAndKeepsTheRestAtDefaults) {
  for (int32_t format : {0, 1, 2}) {
    const GameSaveData& source = SourceOfFormat(format);
    GameSaveData& target = NewSaveData();
    MigrateSaveData(nullptr, target, source);
    EXPECT_EQ(target.Options.CollectedTexts, source.Options.CollectedTexts);
    EXPECT_EQ(target.Options.OptionFlag, 1);
    EXPECT_EQ(target.Options.SecondOptionText, u"second");
    EXPECT_EQ(target.Options.SavedCounter, 2);
    EXPECT_EQ(target.Options.OptionInt, 17);
    EXPECT_EQ(target.Options.OptionText, DefaultOptionText);
    EXPECT_EQ(target.Options.OptionLevel0, 0);
    EXPECT_EQ(target.Options.ProgressLevel, 0);
    EXPECT_TRUE(target.Options.Flags.IsEmpty());
    // The whole record can be compared only because this source has no current item; a replay
    // would add names to its lists.
    EXPECT_EQ(target.TrackProgress, source.TrackProgress);
    EXPECT_EQ(target.KindTables, source.KindTables);
    EXPECT_EQ(target.MeterValues, source.MeterValues);
    EXPECT_EQ(target.Settings, SaveSettingsRecord());
    EXPECT_EQ(target.FormatValue, CurrentSaveFormatValue);
    // The level was stored as Harbour, so this lookup also relies on keys ignoring case.
    const KeyedProgressEntry* level = target.KeyedProgress.Find(u"harbour");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Records, source.KeyedProgress.Find(u"Harbour")->Records);
    EXPECT_EQ(level->Counter5, 12.5f);
    EXPECT_EQ(level->Counter11, 4);
    // Within a level entry the records and counters carry over, but the actor stores and the value
    // list start empty.
    EXPECT_TRUE(level->ActorStores[0].IsEmpty());
    EXPECT_TRUE(level->ValueList.IsEmpty());
  }
}

TEST(SaveDataMigrationTest, AFirstTrackItemReplaysItsStageAndEveryEarlierOne) {
  GameSaveData& source = SourceOfFormat(1);
  PutCurrentItem(source, 0, MigrationGroupName(1), 2);
  GameSaveData& target = NewSaveData();
  MigrateSaveData(nullptr, target, source);
  // Group 0 alone reaches level 5; stage 2 of group 1 brings it to 7.
  EXPECT_EQ(target.Options.ProgressLevel, 7);
  EXPECT_TRUE(FlagSet(target, 15));
  EXPECT_TRUE(FlagSet(target, 11));
  // Flag 13 belongs to group 1 as well, but to a stage after 2: the whole group sets it in the
  // totals below.
  EXPECT_FALSE(FlagSet(target, 13));
  EXPECT_EQ(target.Options.Flags.Num(), 2);
  const DynamicArray<NameValue>& c = target.TrackProgress.ListC[0];
  ASSERT_EQ(c.Num(), 3 + 18); // S1 stages 2 to 0, then all of S0
  EXPECT_EQ(c[0], N("Ch2Card2a"));
  EXPECT_EQ(c[1], N("Ch2Card1a"));
  EXPECT_EQ(c[2], N("Ch2Card0a"));
  EXPECT_EQ(c[3], N("Ch1Card8a"));
  EXPECT_EQ(c[4], N("Ch1Card7a"));
  EXPECT_EQ(c[5], N("Ch1Card6a"));
  // Group 0 on its own also moves five names, so the stages of group 1 replayed here add none.
  EXPECT_EQ(target.TrackProgress.ListB[0].Num(), 5);
  EXPECT_EQ(target.TrackProgress.ListB[0][0], N("Ch1Key6"));
}

TEST(SaveDataMigrationTest, WholeGroupTotals) {
  struct Case {
    int group;
    uint16_t level;
    size_t namesInC;
    size_t moved;
    std::vector<uint8_t> flags;
  };
  // Each group at its last stage also replays every earlier group.
  const std::vector<uint8_t> allFlags{11, 13, 14, 15, 16};
  // The totals are cumulative. Group 1 adds 33 - 18 = 15 names, group 2 adds 17, group 3 adds 9
  // and group 4 none. The level stops at 14 from group 2 on.
  for (const Case& c : {Case{0, 5, 18, 5, {11}}, Case{1, 12, 33, 8, {11, 13, 15}}, Case{2, 14, 50, 10, allFlags},
                        Case{3, 14, 59, 11, allFlags}, Case{4, 14, 59, 11, allFlags}}) {
    GameSaveData& source = SourceOfFormat(0);
    PutCurrentItem(source, 0, MigrationGroupName(c.group), 8);
    GameSaveData& target = NewSaveData();
    MigrateSaveData(nullptr, target, source);
    EXPECT_EQ(target.Options.ProgressLevel, c.level) << c.group;
    EXPECT_EQ(target.TrackProgress.ListC[0].Num(), c.namesInC) << c.group;
    EXPECT_EQ(target.TrackProgress.ListB[0].Num(), c.moved) << c.group;
    // The exact count, together with the check of each key, rules out any extra flag.
    EXPECT_EQ(target.Options.Flags.Num(), static_cast<int32_t>(c.flags.size())) << c.group;
    for (uint8_t key : c.flags) EXPECT_TRUE(FlagSet(target, key)) << c.group << " flag " << int(key);
  }
}

TEST(SaveDataMigrationTest, TheFirstTrackMarkerReplaysFromItsFixedGroup) {
  GameSaveData& source = SourceOfFormat(2);
  source.TrackProgress.ProgressBytes = {0};
  PutCurrentItem(source, 0, MigrationGroupName(3), 5); // ignored: the marker replays instead
  GameSaveData& target = NewSaveData();
  MigrateSaveData(nullptr, target, source);
  // The same 7 and the same flags as a replay from group 1 at stage 2. The item in group 3 would
  // have replayed all of group 2 and reached 14.
  EXPECT_EQ(target.Options.ProgressLevel, 7);
  EXPECT_TRUE(FlagSet(target, 15));
  EXPECT_TRUE(FlagSet(target, 11));
  EXPECT_EQ(target.TrackProgress.ActiveTrack, 0);
}

TEST(SaveDataMigrationTest, SecondTrackReplaysChangeNothingBeyondTheCopies) {
  GameSaveData& source = SourceOfFormat(2);
  source.TrackProgress.ActiveTrack = 1;
  PutCurrentItem(source, 1, MigrationGroupName(3), 5);
  GameSaveData& copiesOnly = NewSaveData();
  {
    // The comparison save has the same track progress but no items on the second track, so it gets
    // the copies without a replay. Any difference from the target would be the replay's doing.
    GameSaveData& plain = SourceOfFormat(2);
    plain.TrackProgress = source.TrackProgress;
    plain.TrackProgress.ItemArrays[1].Empty();
    MigrateSaveData(nullptr, copiesOnly, plain);
  }
  GameSaveData& target = NewSaveData();
  MigrateSaveData(nullptr, target, source);
  EXPECT_EQ(target.Options, copiesOnly.Options);
  EXPECT_EQ(target.TrackProgress.ListC[1], source.TrackProgress.ListC[1]);
  EXPECT_EQ(target.TrackProgress.ListB[1], source.TrackProgress.ListB[1]);
  EXPECT_EQ(target.TrackProgress.ActiveTrack, 0); // the replay leaves the first track active

  // A marker byte of 0 on the first track raised the level to 7; with the second track active, a
  // marker leaves level and flags alone.
  source.TrackProgress.ProgressBytes = {5};
  GameSaveData& marked = NewSaveData();
  MigrateSaveData(nullptr, marked, source);
  EXPECT_EQ(marked.Options.ProgressLevel, 0);
  EXPECT_TRUE(marked.Options.Flags.IsEmpty());
}

TEST(SaveDataMigrationTest, StepWalkEndsAtTheFirstGroupOrAtAnUnknownGroup) {
  GameSaveData& target = NewSaveData();
  const GameSaveData& source = NewSaveData();
  // An unknown group comes back as it was given, and nothing is written to the target.
  EXPECT_EQ(MigrateProgressStep(nullptr, target, source, N("NoSuchGroup"), 4, 0), N("NoSuchGroup"));
  EXPECT_TRUE(IsFreshSaveData(target));
  EXPECT_EQ(MigrateProgressStep(nullptr, target, source, MigrationGroupName(2), 0, 0), MigrationGroupName(0));
  // 12 is the level group 1 ends at, so stage 0 of group 2 does not raise it further.
  EXPECT_EQ(target.Options.ProgressLevel, 12);
  // A stored stage far beyond the table replays like stage 8 and does not exhaust the stack.
  GameSaveData& huge = NewSaveData();
  GameSaveData& eight = NewSaveData();
  MigrateProgressStep(nullptr, huge, source, MigrationGroupName(1), INT32_MAX, 0);
  MigrateProgressStep(nullptr, eight, source, MigrationGroupName(1), 8, 0);
  EXPECT_TRUE(huge.SameContentAs(eight));
  GameSaveData& negative = NewSaveData();
  // One less than INT32_MIN would overflow, so a negative stage has to be caught before the walk
  // steps down. Level 5 is what group 0 gives alone, which shows that no stage of group 1 ran.
  MigrateProgressStep(nullptr, negative, source, MigrationGroupName(1), INT32_MIN, 0);
  EXPECT_EQ(negative.Options.ProgressLevel, 5); // straight on to S0 stage 8
}

TEST(SaveDataMigrationTest, ProgressLevelIsOnlyRaised) {
  GameSaveData& target = NewSaveData();
  // This replay reaches 7 at most, the level of stage 2, so the stored 9 has to survive it.
  target.Options.ProgressLevel = 9;
  MigrateProgressStep(nullptr, target, NewSaveData(), MigrationGroupName(1), 1, 0);
  EXPECT_EQ(target.Options.ProgressLevel, 9);
}

TEST(CompletionStatsTest, HasEntryForRecordMatchesNamesWithoutCaseInEveryCategory) {
  CompletionStats& stats = *CreateObject<CompletionStats>();
  CompletionEntry lantern;
  lantern.Name = u"Lantern";
  stats.GetCategoryArray(7).Add(lantern);
  EXPECT_TRUE(stats.HasEntryForRecord(TwoTextEntry{u"LANTERN", u"", 0, {}, 0}));
  // The whole name has to match; a name that merely begins with a listed one is not found.
  EXPECT_FALSE(stats.HasEntryForRecord(TwoTextEntry{u"Lanterns", u"", 0, {}, 0}));
  // Numbers 0, 8 and 200 share the first slot instead of reaching past the array, and 1 and 2 are
  // crossed. A category number is therefore not an index into Categories and has to go through
  // GetCategoryArray.
  EXPECT_EQ(&stats.GetCategoryArray(0), &stats.Categories[0]);
  EXPECT_EQ(&stats.GetCategoryArray(8), &stats.Categories[0]);
  EXPECT_EQ(&stats.GetCategoryArray(200), &stats.Categories[0]);
  EXPECT_EQ(&stats.GetCategoryArray(1), &stats.Categories[2]);
  EXPECT_EQ(&stats.GetCategoryArray(2), &stats.Categories[1]);
}

} // namespace
