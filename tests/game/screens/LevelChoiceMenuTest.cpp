/*
 * Checks how the level choice menu turns an index, a group or the saved progress into a pending
 * level for the screen manager. The fixture replaces the hub's catalogue with a small one whose
 * entries are numbered straight through the groups. Arm puts the travel flag, the pending level
 * and the save time in a known state; the test then commits and looks at the same three, together
 * with the track values in the save. The ways to commit differ in whether they accept a listed
 * level.
 */
#include "game/screens/LevelChoiceMenu.h"

#include <gtest/gtest.h>

#include <string>

#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// A catalogue of two groups: "Yard" (entries 0 and 1) and "Tower" (entry 2, a listed level), with
// a variant record behind each entry but the second.
class LevelChoiceMenuTest : public ScreenManagerFixture {
 protected:
  void SetUp() override {
    ScreenManagerFixture::SetUp();
    catalog = CastObject<ProgressCatalog>(hub->GetProgressCatalogObject());
    ASSERT_NE(catalog, nullptr);
    catalog->Groups.Empty();
    catalog->VariantRecords.Empty();
    catalog->TrackedLevelNames.Empty();
    catalog->LevelFolderMap.Empty();
    AddEntry(0, u"Yard", 1, true);
    AddEntry(0, u"Yard", 2, false);
    AddEntry(1, u"Tower", 1, true);
    catalog->TrackedLevelNames.Add(NameValue(u"Tower"));
    state = hub->GetGameStateManager();
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->GetSaveData(), nullptr);
    menu = CastObject<LevelChoiceMenu>(manager->MakeWidgetInOwnersWorld(LevelChoiceMenu::StaticClass()));
    ASSERT_NE(menu, nullptr);
  }
  void AddEntry(int32_t group, const char16_t* level, int32_t number, bool withVariant) {
    while (catalog->Groups.Num() <= group) catalog->Groups.AddDefaulted();
    CatalogEntryRecord entry;
    // The id joins level name and number, so the two Yard entries differ although they share a row
    // key.
    entry.Id = NameValue(std::u16string_view(level), number);
    entry.RowKey = NameValue(level);
    entry.RowNumber = number;
    catalog->Groups[group].Entries.Add(entry);
    if (!withVariant) return;
    VariantRecord variant;
    variant.Key = NameValue(level);
    variant.Number = number;
    catalog->VariantRecords.Add(variant);
  }
  TwoTrackProgressRecord& Progress() { return *GetTwoTrackProgress(*state->GetSaveData()); }
  // A request may be written at once or held back, so either a pending save or a changed save time
  // counts. The time compared is the one Arm stored.
  bool SaveAsked() const { return state->IsSavePending() || state->GetLastSaveTime() != saveTimeBefore; }
  // Must run right before the action under test. The last check makes sure no earlier request is
  // pending, since SaveAsked would take it for a new one.
  void Arm() {
    manager->TravelPending = 1;
    manager->PendingLevel = NameValue();
    saveTimeBefore = state->GetLastSaveTime();
    ASSERT_FALSE(state->IsSavePending());
  }

  ProgressCatalog* catalog = nullptr;
  GameStateManager* state = nullptr;
  LevelChoiceMenu* menu = nullptr;
  double saveTimeBefore = 0.0;
};

TEST_F(LevelChoiceMenuTest, EntryAtIndexCommitsOnlyUnlistedEntriesWithAVariant) {
  struct Case {
    int32_t index;
    const char16_t* committed;  // null: nothing committed, no save
  };
  // The committing case last: a requested save stays pending for the save interval.
  const Case cases[] = {{1, nullptr}, {2, nullptr}, {7, nullptr}, {-1, nullptr}, {0, u"Yard"}};
  // Index 1 has no variant record, index 2 is a listed level, and 7 and -1 lie outside the three
  // entries. Index 0 passes all of these conditions.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Arm();
    // 99 is no entry's index, so an unwanted write to the track value would show.
    SetTrackInt(Progress(), 99);
    menu->CommitEntryAtIndex(c.index);
    if (c.committed) {
      EXPECT_EQ(manager->PendingLevel, NameValue(c.committed));
      EXPECT_EQ(manager->TravelPending, 1) << "the commit starts the flight again";
      EXPECT_EQ(GetTrackInt(Progress()), c.index);
      EXPECT_TRUE(SaveAsked());
    } else {
      EXPECT_EQ(manager->TravelPending, 0) << "the travel flag is cleared all the same";
      EXPECT_EQ(manager->PendingLevel, NameValue());
      EXPECT_EQ(GetTrackInt(Progress()), 99);
      EXPECT_FALSE(SaveAsked());
    }
  }
}

// The items start with Tower 1, flat index 2, and the commit is for Yard 1, flat index 0. Items
// from the committed place onward are dropped and the committed one is added, which leaves Yard 1
// alone.
TEST_F(LevelChoiceMenuTest, EntryAtIndexDropsTheTrackItemsFromTheVariantOn) {
  DynamicArray<TrackItem>& items = GetTrackItemArray(Progress());
  items.Empty();
  TrackItem tower;
  tower.Name = NameValue(u"Tower");
  tower.Number = 1;
  items.Add(tower);
  menu->CommitEntryAtIndex(0);
  ASSERT_EQ(items.Num(), 1) << "Tower lies after Yard 1 in the catalogue";
  EXPECT_EQ(items[0].Name, NameValue(u"Yard"));
  EXPECT_EQ(items[0].Number, 1);
}

TEST_F(LevelChoiceMenuTest, GroupStartMakesTheFirstTrackActiveAndSavesItsIndex) {
  SelectProgressTrack(Progress(), 0);
  Arm();
  menu->CommitGroupStart(1);
  EXPECT_EQ(GetProgressTrack(Progress()), 1);
  // Group 1 begins after the two Yard entries, so its first entry has flat index 2.
  EXPECT_EQ(GetTrackInt(Progress()), 2);
  // Tower is a listed level, which CommitEntryAtIndex refuses; starting a group accepts it.
  EXPECT_EQ(manager->PendingLevel, NameValue(u"Tower"));
  EXPECT_TRUE(SaveAsked());
}

TEST_F(LevelChoiceMenuTest, SavedTrackEntryCommitsTheEntryAtTheSavedIndex) {
  SelectProgressTrack(Progress(), 0);
  SetTrackInt(Progress(), 2);
  Arm();
  menu->CommitSavedTrackEntry();
  EXPECT_EQ(manager->PendingLevel, NameValue(u"Tower"));
  EXPECT_EQ(GetProgressTrack(Progress()), 1);
  EXPECT_TRUE(SaveAsked());
}

TEST_F(LevelChoiceMenuTest, SavedVariantReadsTheTrackValueAndSkipsAListedLevel) {
  SetTrackInt(Progress(), 5);
  Arm();
  catalog->TrackedLevelNames.Empty();
  // Lists the level of every variant, so the commit is refused whichever variant gets chosen.
  for (const VariantRecord& v : catalog->VariantRecords) catalog->TrackedLevelNames.Add(v.Key);
  menu->CommitSavedVariant();
  // The track value is copied into the menu even though the commit is then refused.
  EXPECT_EQ(menu->TrackValue, 5);
  EXPECT_EQ(manager->TravelPending, 1) << "nothing committed, the flag left";
  EXPECT_FALSE(SaveAsked());
  catalog->TrackedLevelNames.Empty();
  // No new Arm is needed: the refused call left the pending level empty and asked for no save.
  menu->CommitSavedVariant();
  EXPECT_NE(manager->PendingLevel, NameValue());
  EXPECT_TRUE(SaveAsked());
}

}  // namespace
