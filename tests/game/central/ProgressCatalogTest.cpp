/*
 * Builds progress catalogues from a few records, or from the shipped data, and checks how they
 * group, number, unlock and count. Variant records become groups of entries through LoadGroup or
 * LoadAllGroups, and the flat numbering, labels and unlock flags rest on those groups. Progress
 * comes from a save object that is passed in; without one the catalogue has to find it through the
 * hub, which these tests do not have. Requirement rows supply the targets that counts are held
 * against. The last tests load the shipped tables and check that they fit together.
 */
#include "game/central/ProgressCatalog.h"

#include <gtest/gtest.h>

#include "game/central/CatalogTableRows.h"
#include "game/central/CentralAccess.h"
#include "game/base/PackedKey.h"
#include "game/state/GameSaveData.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/assets/DataTable.h"
#include "runtime/object/ObjectPathValue.h"
#include "runtime/engine/CheckDataUtilityCmd.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Paths.h"
#include "tests/support/LogCapture.h"

namespace {

VariantRecord Variant(const char16_t* key, int32_t number) {
  VariantRecord record;
  record.Key = NameValue(key);
  record.Number = number;
  return record;
}

TwoTextEntry Record(int8_t kind) {
  TwoTextEntry entry;
  entry.FirstText = u"Thing";
  entry.Kind = kind;
  return entry;
}

// The catalogue exists from the start, while the save and the requirement table are made on first
// use. A test must therefore call Save() before it hands on save_, which is null until then.
class ProgressCatalogTest : public testing::Test {
 protected:
  void SetUp() override { catalog_ = CreateObject<ProgressCatalog>(); }
  void TearDown() override {
    Destroy(catalog_);
    if (save_) Destroy(save_);
    if (requirements_) Destroy(requirements_);
    CollectDestroyedObjects();
  }
  GameSaveData& Save() {
    if (!save_) save_ = CreateObject<GameSaveData>();
    return *save_;
  }
  // The row struct is set before the first row is added, which makes the cast of the new row's
  // memory valid. The four numbers are the targets T0 to T3, one of which is picked by index or by
  // level.
  void AddRequirement(const char16_t* row, int32_t t0, int32_t t1, int32_t t2, int32_t t3) {
    if (!requirements_) {
      requirements_ = CreateObject<DataTable>();
      requirements_->SetRowStruct(StructOf<CatalogRequirementRow>());
      catalog_->RequirementTable = requirements_;
    }
    *static_cast<CatalogRequirementRow*>(requirements_->AddRow(NameValue(row))) = CatalogRequirementRow{t0, t1, t2, t3};
  }
  // Finds a line by the start of its label. A miss is recorded as a failure and answered with a
  // static empty line, so the returned reference stays valid and the test can go on.
  const StatusLine& Line(const DynamicArray<StatusLine>& lines, const char16_t* label) {
    for (const StatusLine& line : lines) {
      if (line.Label.View().starts_with(label)) return line;
    }
    static const StatusLine none;
    ADD_FAILURE() << "no line " << WideText(label).ToUtf8();
    return none;
  }

  ProgressCatalog* catalog_ = nullptr;
  GameSaveData* save_ = nullptr;
  DataTable* requirements_ = nullptr;
};

TEST_F(ProgressCatalogTest, AGroupTakesItsRecordsInNumberOrder) {
  // Out of order on purpose, with a foreign key in between: the group takes the three Meadow
  // records sorted by number. Labels count from 0 while the numbers start at 1, so Meadow-0 is
  // record 1.
  catalog_->VariantRecords = {Variant(u"Meadow", 3), Variant(u"Caves", 1), Variant(u"Meadow", 1), Variant(u"Meadow", 2)};
  catalog_->LoadGroup(NameValue(u"Meadow"));
  catalog_->LoadGroup(NameValue());  // the empty name collects nothing
  ASSERT_EQ(catalog_->Groups.Num(), 1);
  const CatalogGroupRecord& group = catalog_->Groups[0];
  EXPECT_EQ(group.Name.View(), u"Meadow");
  ASSERT_EQ(group.Entries.Num(), 3);
  const char16_t* labels[] = {u"Meadow-0", u"Meadow-1", u"Meadow-2"};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(group.Entries[i].Label.GetText().View(), labels[i]);
    EXPECT_EQ(group.Entries[i].Id, NameValue(labels[i]));
    EXPECT_EQ(group.Entries[i].RowNumber, i + 1);
    EXPECT_EQ(group.Entries[i].RowKey, NameValue(u"Meadow"));
  }
}

TEST_F(ProgressCatalogTest, ReloadingUpdatesEntriesInPlaceAndCopiesTheFirstAsset) {
  catalog_->VariantRecords = {Variant(u"Meadow", 1), Variant(u"Meadow", 2)};
  catalog_->LoadGroup(NameValue(u"Meadow"));
  CatalogGroupRecord& group = catalog_->Groups[0];
  group.Entries[0].Asset = LazyObjectReference(WideText(u"/Data/levels/Meadow.Meadow"));
  group.Entries[1].Unlocked = true;
  // The number 7 leaves a gap, which shows that an entry's place comes from the sorted order: it
  // becomes the third entry and keeps 7 as its row number.
  catalog_->VariantRecords.Add(Variant(u"Meadow", 7));
  catalog_->LoadGroup(NameValue(u"meadow"));  // the group's name matches without case
  ASSERT_EQ(catalog_->Groups.Num(), 1);
  ASSERT_EQ(group.Entries.Num(), 3);
  // The record itself carries no unlock state, so the flag set by hand has to survive the reload.
  EXPECT_TRUE(group.Entries[1].Unlocked);  // an update never locks
  EXPECT_FALSE(group.Entries[2].Unlocked);
  EXPECT_EQ(group.Entries[2].RowNumber, 7);
  // Only the first entry was given an asset; the reload hands it to the two others.
  EXPECT_EQ(group.Entries[2].Asset.path.path.View(), u"/Data/levels/Meadow.Meadow");
  EXPECT_EQ(group.Entries[1].Asset.path.path.View(), u"/Data/levels/Meadow.Meadow");

  // A group found through an entry's row key is reused under its own name.
  group.Name = u"Renamed";
  catalog_->LoadGroup(NameValue(u"Meadow"));
  EXPECT_EQ(catalog_->Groups.Num(), 1);
}

TEST_F(ProgressCatalogTest, FlatNumberingAcrossGroups) {
  // Flat indices run through the groups in key order: A-0 is 0, A-1 is 1, B-0 is 2, C-0 is 3 and
  // C-1 is 4. The checks below follow from this table.
  catalog_->VariantRecords = {Variant(u"A", 1), Variant(u"A", 2), Variant(u"B", 1), Variant(u"C", 1), Variant(u"C", 2)};
  catalog_->GroupKeys = {NameValue(u"A"), NameValue(u"B"), NameValue(u"C")};
  catalog_->LoadAllGroups();
  ASSERT_EQ(catalog_->TotalEntryCount(), 5);
  EXPECT_EQ(catalog_->FlatIndexOfEntry(NameValue(u"C-1")), 4);
  // An unknown id gives 0, which is also the index of the first entry, so a caller cannot tell the
  // two apart.
  EXPECT_EQ(catalog_->FlatIndexOfEntry(NameValue(u"Unknown")), 0);
  EXPECT_EQ(catalog_->GroupOfFlatIndex(2), 1);
  EXPECT_EQ(catalog_->GroupOfFlatIndex(3), 2);
  EXPECT_EQ(catalog_->GroupOfFlatIndex(5), 0);  // the total is past the last entry
  // The groups before C hold two and one entries, so C starts at 3.
  EXPECT_EQ(catalog_->FlatIndexForGroup(2), 3);
  CatalogEntryRecord entry;
  catalog_->EntryAtFlatIndex(entry, 3);
  EXPECT_EQ(entry.Id, NameValue(u"C-0"));
  catalog_->EntryAtFlatIndex(entry, 5);
  // The record still held C-0 from the call before; an index past the end empties it and does not
  // leave the old content.
  EXPECT_TRUE(entry.Id.IsNone());
  EXPECT_EQ(catalog_->EntryAt(1, 1), nullptr);

  // With three keys, 4 leads to the second one, as 4 modulo 3 is 1. Without keys the default name
  // is given.
  EXPECT_EQ(catalog_->NameAtIndex(4), NameValue(u"B"));
  catalog_->GroupKeys.Empty();
  EXPECT_EQ(catalog_->NameAtIndex(4), NameValue(ProgressCatalog::DefaultGroupName));

  DynamicArray<DisplayText> labels;
  catalog_->NumberedEntryLabels(labels);
  ASSERT_EQ(labels.Num(), 5);
  EXPECT_EQ(labels[1].GetText().View(), u"2. A-1");
  // The list runs through all groups, but the printed number starts again at 1 in each: the third
  // label belongs to B's first entry.
  EXPECT_EQ(labels[2].GetText().View(), u"1. B-0");

  // The saved position picks the group; without one, the first group that has entries.
  SetTrackInt(Save().TrackProgress, 4);
  // Position 4 is C-1, and C is the group with index 2.
  EXPECT_EQ(catalog_->CurrentGroupIndex(save_), 2);
  SetTrackInt(Save().TrackProgress, 0);
  catalog_->Groups[0].Entries.Empty();
  EXPECT_EQ(catalog_->CurrentGroupIndex(save_), 1);
}

TEST_F(ProgressCatalogTest, UnlockAllAddsEveryMissingIdButLockedGroupsStayLocked) {
  catalog_->VariantRecords = {Variant(u"Open", 1), Variant(u"Open", 2), Variant(u"Vault", 1)};
  catalog_->GroupKeys = {NameValue(u"Open"), NameValue(u"Vault")};
  catalog_->LockedGroups = {NameValue(u"Vault")};
  catalog_->LoadAllGroups();
  TwoTrackProgressRecord& track = Save().TrackProgress;
  AddTrackName(track, NameValue(u"Open-1"));
  catalog_->RefreshUnlockFlags(track);
  EXPECT_FALSE(catalog_->EntryAt(0, 0)->Unlocked);
  EXPECT_TRUE(catalog_->EntryAt(0, 1)->Unlocked);
  // A plain refresh goes from the track to the flags and adds no names.
  EXPECT_FALSE(HasTrackName(track, NameValue(u"Open-0")));

  // Now the refresh also writes to the track. The names of locked groups are added as well, so
  // Vault-0 is in the track although its entry still shows as locked.
  catalog_->UnlockAll = true;
  catalog_->RefreshUnlockFlags(track);
  EXPECT_TRUE(catalog_->EntryAt(0, 0)->Unlocked);
  EXPECT_FALSE(catalog_->EntryAt(1, 0)->Unlocked);
  EXPECT_TRUE(HasTrackName(track, NameValue(u"Open-0")));
  EXPECT_TRUE(HasTrackName(track, NameValue(u"Vault-0")));
}

TEST_F(ProgressCatalogTest, TheUnlockSummaryShowsTheLastUnlockedEntryAndTheUnlockedCount) {
  catalog_->VariantRecords = {Variant(u"Open", 1), Variant(u"Open", 2), Variant(u"Open", 3), Variant(u"Vault", 1)};
  catalog_->GroupKeys = {NameValue(u"Open"), NameValue(u"Vault")};
  catalog_->LockedGroups = {NameValue(u"Vault")};
  catalog_->LoadAllGroups();
  // Any object will do as an asset, since the test compares pointers and not contents.
  ObjectBase* first = CreateObject<DataTable>();
  ObjectBase* second = CreateObject<DataTable>();
  catalog_->EntryAt(0, 0)->Asset.SetObject(first);
  catalog_->EntryAt(0, 1)->Asset.SetObject(second);
  EXPECT_FALSE(catalog_->BuildUnlockSummary(nullptr).has_value()) << "no save, nothing unlocked";
  TwoTrackProgressRecord& track = Save().TrackProgress;
  EXPECT_FALSE(catalog_->BuildUnlockSummary(&Save()).has_value());
  // Listed out of catalogue order; the locked group's entry never counts.
  AddTrackName(track, NameValue(u"Open-1"));
  AddTrackName(track, NameValue(u"Open-0"));
  AddTrackName(track, NameValue(u"Vault-0"));
  std::optional<CatalogUnlockSummary> summary = catalog_->BuildUnlockSummary(&Save());
  ASSERT_TRUE(summary.has_value());
  // Open-1 comes after Open-0 in the catalogue, so its asset is shown although its name was added
  // first.
  EXPECT_EQ(summary->Texture.Get(), second);
  // The track holds three names, but Vault-0 belongs to a locked group.
  EXPECT_EQ(summary->Count, 2);
  EXPECT_FALSE(catalog_->EntryAt(0, 1)->Unlocked) << "the flags are left as they were";
  catalog_->UnlockAll = true;
  summary = catalog_->BuildUnlockSummary(nullptr);
  ASSERT_TRUE(summary.has_value());
  // With everything unlocked, all three Open entries count even without a save; the locked Vault
  // still does not.
  EXPECT_EQ(summary->Count, 3);
  EXPECT_FALSE(HasTrackName(track, NameValue(u"Open-2"))) << "the save is left as it was";
  Destroy(first);
  Destroy(second);
}

TEST_F(ProgressCatalogTest, VariantLookups) {
  catalog_->VariantRecords = {Variant(u"A", 2), Variant(u"A", 1), Variant(u"B", 5)};
  VariantRecord out;
  catalog_->FindVariant(out, NameValue(u"B"), 5);
  EXPECT_EQ(out, catalog_->VariantRecords[2]);
  catalog_->FindVariant(out, NameValue(u"B"), 6);
  // A miss in FindVariant gives the first record, so the result has to be compared with the
  // request where the difference matters.
  EXPECT_EQ(out, catalog_->VariantRecords[0]);
  EXPECT_EQ(catalog_->IndexOfVariant(NameValue(u"A"), 1), 1);
  // Here too a miss looks like a hit on the first record; HasVariantKey tells whether a key
  // exists.
  EXPECT_EQ(catalog_->IndexOfVariant(NameValue(u"Z"), 1), 0);
  EXPECT_TRUE(catalog_->HasVariantKey(NameValue(u"B")));
  catalog_->CopyVariantWithKey(out, NameValue(u"Z"));
  // This lookup marks a miss clearly, with the number -1 and the default name, and does not fall
  // back to the first record.
  EXPECT_EQ(out.Number, -1);
  EXPECT_EQ(out.Name, NameValue(ProgressCatalog::DefaultVariantName));

  // From the save: the nearest record below the index that the active track holds.
  DynamicArray<TrackItem>& items = GetTrackItemArray(Save().TrackProgress);
  items.Add(TrackItem{NameValue(u"A"), 1});
  items.Add(TrackItem{NameValue(u"B"), 5});
  catalog_->FindVariantFromSave(out, NameValue(u"A"), 9, save_);  // the walk starts inside the records
  // The track holds A 1 and B 5 but not A 2. The walk down from the far too large index 9 ends at
  // the record A 1.
  EXPECT_EQ(out.Number, 1);
  catalog_->FindVariantFromSave(out, NameValue(u"Z"), 1, save_);
  // Below index 1 there is just A 2, which the track does not hold, so the first record is given
  // as the fallback.
  EXPECT_EQ(out, catalog_->VariantRecords[0]);

  // Without any records the copying lookups give an empty record.
  catalog_->VariantRecords.Empty();
  catalog_->FindVariant(out, NameValue(u"A"), 1);
  EXPECT_EQ(out, VariantRecord());
  catalog_->CurrentVariant(out, save_);
  EXPECT_EQ(out, VariantRecord());
}

TEST_F(ProgressCatalogTest, NameKeysTakeTheLevelPrefix) {
  // The mapped name is a prefix. It goes before the second name or, if that is empty, before the
  // key itself: Lvl_ gives Lvl_Night and Lvl_Meadow. An empty prefix or a key without a mapping
  // leaves the name bare.
  catalog_->LevelNameMap.Add(NameValue(u"Meadow"), NameValue(u"Lvl_"));
  catalog_->LevelNameMap.Add(NameValue(u"Bare"), NameValue());
  EXPECT_EQ(catalog_->FindByNameKey(NameValue(u"Meadow"), NameValue()), NameValue(u"Lvl_Meadow"));
  EXPECT_EQ(catalog_->FindByNameKey(NameValue(u"Meadow"), NameValue(u"Night")), NameValue(u"Lvl_Night"));
  EXPECT_EQ(catalog_->FindByNameKey(NameValue(u"Bare"), NameValue(u"Night")), NameValue(u"Night"));
  EXPECT_EQ(catalog_->FindByNameKey(NameValue(u"Other"), NameValue()), NameValue(u"Other"));
}

TEST_F(ProgressCatalogTest, WithoutAHubNothingIsReadFromASave) {
  EXPECT_EQ(GetProgressCatalog(), nullptr);
  // A matching row is there, so the zeros below come from the missing save and not from missing
  // data.
  AddRequirement(u"Rooms explored", 1, 2, 3, 4);
  EXPECT_EQ(catalog_->CountKind(14, 0, true, true), 0);
  EXPECT_EQ(catalog_->CountKind(14, 2, false, false), 0);
  EXPECT_FALSE(catalog_->RequirementMet(14));
  DynamicArray<StatusLine> lines;
  catalog_->BuildStatusText(lines, NameValue(u"Meadow"));
  EXPECT_TRUE(lines.IsEmpty());
  EXPECT_EQ(catalog_->GetSavedLevelRow(), nullptr);
  EXPECT_EQ(catalog_->CurrentGroupIndex(), 0);
}

TEST_F(ProgressCatalogTest, CountsAndRequirements) {
  EXPECT_EQ(ProgressCatalog::RequirementRowName(16), NameValue(u"Secrets opened"));
  EXPECT_EQ(ProgressCatalog::RequirementRowName(15), NameValue(u"Notes found"));
  // Kinds 16 and 15 have rows of their own; 7 stands for the other kinds, which share the rooms
  // row.
  EXPECT_EQ(ProgressCatalog::RequirementRowName(7), NameValue(u"Rooms explored"));
  AddRequirement(u"Rooms explored", 1, 2, 3, 4);
  catalog_->GroupKeys = {NameValue(u"Meadow")};

  // From the save for one level: a level without an entry gets an empty one.
  EXPECT_EQ(catalog_->CountKind(14, 0, true, false, &Save()), 0);
  EXPECT_TRUE(HasKeyedProgress(Save(), WideText(u"Meadow")));
  for (int i = 0; i < 6; ++i) FindOrAddKeyedProgress(Save(), WideText(u"Meadow")).Records.Add(Record(14));
  FindOrAddKeyedProgress(Save(), WideText(u"Caves")).Records.Add(Record(14));
  // There is a single group key, so index 3 still leads to Meadow with its six records.
  EXPECT_EQ(catalog_->CountKind(14, 3, true, false, save_), 6);
  // The total adds the one record of Caves, although Caves is not among the group keys.
  EXPECT_EQ(catalog_->CountKind(14, 0, true, true, save_), 7);
  EXPECT_EQ(catalog_->CountKind(7, 2, false, false, save_), 3);  // kind 7 reads the first row
  // A row has four targets, so index 4 is past the last one and gives 0.
  EXPECT_EQ(catalog_->CountKind(14, 4, false, false, save_), 0);
  // The total of the row is 1 + 2 + 3 + 4 = 10.
  EXPECT_EQ(catalog_->CountKind(14, 0, false, true, save_), 10);
  EXPECT_FALSE(catalog_->RequirementMet(14, save_));
  // Seven records are too few for the total of 10. Three more make exactly 10, which is enough.
  for (int i = 0; i < 3; ++i) FindOrAddKeyedProgress(Save(), WideText(u"Caves")).Records.Add(Record(14));
  EXPECT_TRUE(catalog_->RequirementMet(14, save_));
  // A row the data lacks is never met, and reported.
  LogCapture log;
  EXPECT_FALSE(catalog_->RequirementMet(16, save_));
  EXPECT_EQ(log.CountErrors("no requirement row 'Secrets opened'"), 1);
}

TEST_F(ProgressCatalogTest, StatusLinesShowCountsClampedToTheirTargets) {
  AddRequirement(u"Rooms explored", 1, 2, 3, 4);
  AddRequirement(u"Pickups", 10, 20, 30, 40);
  KeyedProgressEntry& entry = FindOrAddKeyedProgress(Save(), WideText(u"Meadow"));
  // This counter and Counter12 have an exact binary form, so their sum of 2.5 is a true half and
  // tests the rounding itself.
  entry.Counter5 = 1.25f;
  entry.Counter12 = 1.25f;  // 2.5 rounds half up to 3
  entry.Counter4 = 7;
  entry.Counter1 = 2;
  for (int i = 0; i < 5; ++i) entry.Records.Add(Record(14));
  entry.Records.Add(Record(1));
  entry.Records.Add(Record(2));
  entry.Records.Add(Record(3));

  DynamicArray<StatusLine> lines;
  catalog_->BuildStatusText(lines, NameValue(u"Meadow"), save_);
  ASSERT_EQ(lines.Num(), 12);
  EXPECT_EQ(lines[0].Label.View(), u"Playing time: ");
  EXPECT_EQ(lines[0].Current, 3);
  // -1 means that the line has no target, so its count is not clamped.
  EXPECT_EQ(lines[0].Target, -1);
  EXPECT_EQ(lines[0].Style, 1);
  EXPECT_EQ(lines[1].Current, 7);
  EXPECT_EQ(lines[11].Current, 2);
  EXPECT_EQ(Line(lines, u"Rooms explored").Current, 1);  // 5 found, first target 1
  EXPECT_EQ(Line(lines, u"Rooms explored").Target, 1);
  // Two of the three records of kinds 1, 2 and 3 count as pickups and one as a door. The pickups
  // stay below their target of 10, so nothing is clamped.
  EXPECT_EQ(Line(lines, u"Pickups").Current, 2);
  EXPECT_EQ(Line(lines, u"Doors").Target, -1);  // no row: no target
  EXPECT_EQ(Line(lines, u"Doors").Current, 1);

  // The third packed key takes every target from T2.
  lines.Empty();
  // The test saves no progress under this name; the lines still come with their targets, 3 and 30
  // from the third column where Meadow had 1 and 10.
  catalog_->BuildStatusText(lines, NameValue(PackedKeyNames[2]), save_);
  EXPECT_EQ(Line(lines, u"Rooms explored").Target, 3);
  EXPECT_EQ(Line(lines, u"Pickups").Target, 30);
}

TEST_F(ProgressCatalogTest, SavedLevelRows) {
  DataTable* levels = CreateObject<DataTable>();
  levels->SetRowStruct(StructOf<CatalogLevelRow>());
  auto* row = static_cast<CatalogLevelRow*>(levels->AddRow(NameValue(u"Meadow")));
  row->Kind = 0;
  // Putting the table into the cache directly keeps the test independent of the shipped level
  // data.
  catalog_->LevelTableCache = levels;
  EXPECT_EQ(catalog_->SavedLevelRowFor(WideText(u"Meadow")), row);
  // The row was added with kind 0, yet kind 0 finds nothing: by now the row in the shared table
  // has been changed to 2.
  EXPECT_EQ(catalog_->FindRowInTable(0), nullptr);
  EXPECT_EQ(row->Kind, 2);  // for every later reader too
  // A name of one letter gives null, not the fallback row.
  EXPECT_EQ(catalog_->SavedLevelRowFor(WideText(u"M")), nullptr);
  CatalogLevelRow* fallback = catalog_->SavedLevelRowFor(WideText(u"/Data/levels/Nowhere7"));
  // The fallback is a member of the catalogue and not a row of the table, so the pointer is valid
  // no longer than the catalogue.
  ASSERT_EQ(fallback, &catalog_->FallbackLevelRow);
  EXPECT_EQ(fallback->Kind, 7);
  EXPECT_EQ(fallback->Object, nullptr);
  // The fallback's kind comes from the last character: the 7 above gave 7, while a letter gives 0.
  EXPECT_EQ(catalog_->SavedLevelRowFor(WideText(u"/etc/passwdx"))->Kind, 0);
  Destroy(levels);
}

// The shipped catalogue loads through the data-table loader without a single reported problem.
TEST_F(ProgressCatalogTest, TheShippedCatalogueLoads) {
  // Tables loaded by an earlier test are dropped, so that every file is read here.
  for (const char16_t* path : ProgressCatalog::DataTablePaths()) {
    // Destroying the owner takes the loaded table along with it, and after the collection below a
    // lookup no longer finds it.
    if (ObjectBase* table = ObjectPathValue::FromText(WideText(path)).FindObject()) Destroy(table->GetOwner());
  }
  CollectDestroyedObjects();
  std::vector<std::string> errors;
  EXPECT_TRUE(catalog_->FillFromDataFiles(&errors));
  // The message is evaluated only if the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  catalog_->LoadAllGroups();
  ASSERT_EQ(catalog_->GroupKeys.Num(), 2);
  EXPECT_EQ(catalog_->Groups.Num(), 2);
  EXPECT_EQ(catalog_->TotalEntryCount(), 4);
  EXPECT_EQ(catalog_->EntryAt(0, 2)->RowNumber, 3);
  // The shipped level's group names the level itself.
  EXPECT_EQ(catalog_->FindByNameKey(NameValue(u"Start"), NameValue()), NameValue(u"Start"));
  EXPECT_EQ(catalog_->LevelNameMap.Num(), 0);
  EXPECT_TRUE(catalog_->LockedGroups.Contains(NameValue(u"Vault")));
  // Every status line of kinds 3 to 11 has its requirement row, and so has each requirement kind.
  FindOrAddKeyedProgress(Save(), WideText(u"Start"));
  DynamicArray<StatusLine> lines;
  catalog_->BuildStatusText(lines, NameValue(u"Start"), save_);
  // Line i shows kind i + 1, so the indices 2 to 10 are the kinds 3 to 11. A target of -1 would
  // mean that the row is missing.
  for (int32_t i = 2; i < 11; ++i) EXPECT_NE(lines[i].Target, -1) << lines[i].Label.ToUtf8();
  // The total of a row is above 0 only if the row exists and has a target, so this finds a missing
  // row too.
  for (uint8_t kind : {14, 15, 16}) EXPECT_EQ(catalog_->CountKind(kind, 0, false, true, save_) > 0, true);
  EXPECT_NE(catalog_->FindRowInTable(0), nullptr);
  EXPECT_NE(catalog_->FindItemDetail(NameValue(u"SilverKey")), nullptr);
  DynamicArray<CatalogItemDetail> keys;
  catalog_->CollectItemDetailsOfKind(keys, 1);
  EXPECT_EQ(keys.Num(), 2);
  DisplayText label;
  catalog_->BuildEntryLabel(label, NameValue(u"Start-0"));
  EXPECT_EQ(label.GetText().View(), u"Start-0");
  catalog_->BuildEntryLabel(label, NameValue(u"Start-2"));
  // The fallback label is given here, not the id as for Start-0.
  EXPECT_EQ(label.GetText().View(), ProgressCatalog::FallbackEntryLabel);
}

// The shipped catalogue class names its tables; the variant data fills the rest.
TEST(ProgressCatalogDataTest, TheShippedCatalogueClassNamesItsTables) {
  std::vector<std::string> problems;
  ClassRecord* cls = LoadDataClass(u"/Data/catalog/GameCatalog.GameCatalog", &problems);
  ASSERT_NE(cls, nullptr);
  EXPECT_TRUE(problems.empty()) << problems.front();
  // Created from the loaded class and not from the native one, so that the table references set in
  // the data are present.
  auto* catalog = CastObject<ProgressCatalog>(CreateObject(cls));
  ASSERT_NE(catalog, nullptr);
  ASSERT_NE(catalog->RequirementTable, nullptr);
  // Rows are read by casting their memory to this struct, so a table with another row struct would
  // be misread.
  EXPECT_EQ(catalog->RequirementTable->rowStruct, StructOf<CatalogRequirementRow>());
  EXPECT_NE(catalog->LabelTable, nullptr);
  EXPECT_TRUE(catalog->FillFromDataFiles());
  catalog->LoadAllGroups();
  EXPECT_EQ(catalog->TotalEntryCount(), 4);
  Destroy(catalog);
  CollectDestroyedObjects();
}

// tool=check-data reads every catalogue table with its row struct and finds nothing wrong.
TEST(ProgressCatalogDataTest, TheDataCheckReadsEveryCatalogueTable) {
  std::vector<std::string> notes;
  int files = 0;
  const std::vector<std::string> problems = CheckDataUtilityCmd::CheckFolder(GetDataDirectory(), &notes, &files);
  EXPECT_TRUE(problems.empty()) << problems.front();
  // A mere note is enough to fail here if it names the catalogue folder, even when no problem was
  // reported.
  for (const std::string& note : notes) EXPECT_EQ(note.find("data/catalog/"), std::string::npos) << note;
  // A lower bound, so that adding data does not break the test while a check that finds no files
  // cannot pass.
  EXPECT_GE(files, 6);
}

}  // namespace
