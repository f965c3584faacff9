/*
 * Checks that CompletionStats keeps entries by category, works out their state from save data and
 * reports totals. The fixture makes one CompletionStats and one GameSaveData per test. The tests
 * put entries into the category arrays, let a rebuild or refresh go over them with the level
 * records or track names, and then read back flags, counts, descriptions and ratios. Entries start
 * out unavailable and, unless a test says otherwise, locked, so a changed flag shows that the
 * rebuild reached that entry.
 */
#include "game/library/CompletionStats.h"

#include <gtest/gtest.h>

#include "game/state/GameSaveData.h"
#include "game/state/TwoTextEntry.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/DisplayText.h"

namespace {

CompletionEntry Entry(const char16_t* name, uint8_t locked = 1) {
  CompletionEntry entry;
  entry.Name = name;
  entry.Title = name;
  entry.Description = u"About it";
  entry.Locked = locked;
  entry.Available = 0;  // not yet available, so a refresh that leaves it alone shows
  return entry;
}

class CompletionCategoriesTest : public testing::Test {
 protected:
  void SetUp() override {
    stats_ = CreateObject<CompletionStats>();
    stats_->MakeAllAvailable = 0;
    save_ = CreateObject<GameSaveData>();
  }
  void TearDown() override {
    Destroy(stats_);
    Destroy(save_);
    CollectDestroyedObjects();
  }
  // The level is looked up or added by its text, so the test can later reach the same record
  // through the same level name and see whether its NewFlag was cleared.
  void AddLevelRecord(const char16_t* level, const char16_t* name, uint8_t isNew) {
    TwoTextEntry record;
    record.FirstText = name;
    record.NewFlag = isNew;
    FindOrAddKeyedProgress(*save_, WideText(level)).Records.Add(record);
  }
  CompletionStats* stats_ = nullptr;
  GameSaveData* save_ = nullptr;
};

TEST_F(CompletionCategoriesTest, CategoryNumbersSelectTheMemberArrays) {
  // Writes straight into Categories and stamps each array's entry with the array's own index, so
  // that reading Number back later tells which array a category number led to.
  for (int32_t member = 0; member < CompletionStats::CategoryCount; ++member) {
    stats_->Categories[member].Add(Entry(u"Marker"));
    stats_->Categories[member][0].Number = member;
  }
  // Category numbers 1 and 2 are swapped against the member order, and numbers outside the range,
  // such as 8, 200 and -1, fall back to array 0.
  const struct {
    int32_t category;
    int32_t member;
  } cases[] = {{0, 0}, {8, 0}, {200, 0}, {-1, 0}, {1, 2}, {2, 1}, {3, 3}, {7, 7}};
  for (const auto& c : cases) EXPECT_EQ(stats_->GetCategoryArray(c.category)[0].Number, c.member) << c.category;
}

TEST_F(CompletionCategoriesTest, WrappedIndexes) {
  // With three entries, index -1 wraps to the last (C), 3 to the first (A) and 4 to the second
  // (B). The empty category 6 must still give an entry, with an empty name.
  for (const char16_t* name : {u"A", u"B", u"C"}) stats_->GetCategoryArray(5).Add(Entry(name));
  EXPECT_EQ(stats_->GetCategoryEntryWrapped(-1, 5).Name.View(), u"C");
  EXPECT_EQ(stats_->GetCategoryEntryWrapped(3, 5).Name.View(), u"A");
  EXPECT_EQ(stats_->GetCategoryEntryWrapped(4, 5).Name.View(), u"B");
  EXPECT_TRUE(stats_->GetCategoryEntryWrapped(0, 6).Name.IsEmpty());
}

TEST_F(CompletionCategoriesTest, LevelRecordsCollectEntriesAndRefreshesClearTheirNewFlags) {
  stats_->GetCategoryArray(0).Add(Entry(u"Lantern"));
  stats_->GetCategoryArray(7).Add(Entry(u"Lantern"));
  stats_->GetCategoryArray(3).Add(Entry(u"Map"));
  // The record says "lantern" while the entries say "Lantern", so the match has to ignore case.
  AddLevelRecord(u"Meadow", u"lantern", 1);

  stats_->RebuildFromKeyedMap(save_->KeyedProgress);
  const CompletionEntry& lantern = stats_->GetCategoryArray(0)[0];
  EXPECT_EQ(lantern.Locked, 0);
  EXPECT_EQ(lantern.New, 1);
  EXPECT_EQ(lantern.Available, 1);
  EXPECT_EQ(stats_->GetCategoryArray(7)[0].Locked, 1);  // the eighth array is not marked from records
  EXPECT_EQ(stats_->CountCategoryCompleted(0), 1);
  EXPECT_TRUE(stats_->HasAnyCategoryMatch());

  // Category 8 never reaches category 7.
  stats_->GetCategoryArray(7)[0].New = 1;
  // This entry gets both flags, so only the category limit can keep it out of the search below.
  // The category 7 count still sees it although it is locked.
  stats_->GetCategoryArray(7)[0].Available = 1;
  DynamicArray<CompletionEntry> found;
  EXPECT_TRUE(stats_->FindCategoryEntries(found, CompletionStats::AllButLastCategory));
  ASSERT_EQ(found.Num(), 1);
  EXPECT_TRUE(stats_->CountCompletedInCategory7());

  // The refresh clears the new mark in two places, the entry and the level record in the save.
  stats_->RefreshCompletionStats(save_);
  EXPECT_EQ(stats_->GetCategoryArray(0)[0].New, 0);
  EXPECT_EQ(FindOrAddKeyedProgress(*save_, WideText(u"Meadow")).Records[0].NewFlag, 0);

  DisplayText description;
  stats_->FindCategory3Entry(description, WideText(u"MAP"));
  EXPECT_EQ(description.GetText().View(), u"About it");
  // "Map" was added to category 3 only, so the same search in category 4 gives the fixed missing
  // text instead of leaving the earlier description in place.
  stats_->FindCategory4Entry(description, WideText(u"Map"));
  EXPECT_EQ(description.GetText().View(), CompletionStats::MissingDescription);
}

TEST_F(CompletionCategoriesTest, AvailabilityFollowsTheActiveTrack) {
  CompletionEntry gated = Entry(u"Gated");
  gated.UnlockName = NameValue(u"GateKey");
  stats_->GetCategoryArray(2).Add(gated);
  stats_->GetCategoryArray(2).Add(Entry(u"Plain"));
  stats_->RebuildStatsFromSave(save_);
  EXPECT_EQ(stats_->GetCategoryArray(2)[0].Available, 0);
  // The entry's UnlockName now stands in the track progress, which is what turns Available from 0
  // to 1 at the next rebuild.
  AddTrackName(save_->TrackProgress, NameValue(u"GateKey"));
  stats_->RebuildStatsFromSave(save_);
  EXPECT_EQ(stats_->GetCategoryArray(2)[0].Available, 1);
  EXPECT_EQ(stats_->GetCategoryArray(2)[1].Available, 0);  // no unlock name: left alone

  stats_->MakeAllAvailable = 1;
  // With MakeAllAvailable set the rebuild needs no save data: even with null, each entry is
  // unlocked and available, including the one without an unlock name.
  stats_->RebuildStatsFromSave(nullptr);
  for (const CompletionEntry& entry : stats_->GetCategoryArray(2)) {
    EXPECT_EQ(entry.Locked, 0);
    EXPECT_EQ(entry.Available, 1);
  }
}

TEST_F(CompletionCategoriesTest, RatiosLeaveOutTheEighthCategoryAndEmptyOnes) {
  stats_->GetCategoryArray(0).Add(Entry(u"A", 0));
  stats_->GetCategoryArray(0).Add(Entry(u"B"));
  stats_->GetCategoryArray(2).Add(Entry(u"C", 0));
  stats_->GetCategoryArray(3).Add(Entry(u"D", 0));
  stats_->GetCategoryArray(7).Add(Entry(u"E", 0));
  float ratios[5];
  stats_->CompletionRatios(ratios);
  // The total pools entries rather than averaging categories: A, C and D are unlocked out of A, B,
  // C and D. Counting E of category 7 would give 4/5.
  EXPECT_FLOAT_EQ(ratios[0], 3.0f / 4.0f);
  EXPECT_FLOAT_EQ(ratios[1], 1.0f);
  EXPECT_FLOAT_EQ(ratios[2], 0.0f);  // category 1 has no entries
  EXPECT_FLOAT_EQ(ratios[4], 0.5f);
  stats_->ReportCompletionRatios();  // no owner hub: nothing to report to
}

}  // namespace
