/*
 * Keeps the level catalogue in two forms: variant records as the tables list them, and groups of
 * entries built from those records. Group keys and variant records must be in place, from class
 * data or FillFromDataFiles, before LoadAllGroups runs; RefreshUnlockFlags then sets the entries'
 * flags from a progress record. Flat indices count entries through the groups in order, so they
 * shift when groups or entries are added ahead of them. Queries on the save come in pairs, where
 * the shorter overload fetches the global save and passes it to the one that does the work. Status
 * lines and requirement checks set counts from the save against rows of the requirement table.
 */
#include "game/central/ProgressCatalog.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "game/central/CatalogTableRows.h"
#include "game/central/CentralAccess.h"
#include "game/base/KeyedText.h"
#include "game/base/PackedKey.h"
#include "game/library/ObjectPaths.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/assets/DataTable.h"
#include "runtime/log/Checks.h"
#include "runtime/reflect/Describe.h"

namespace {

// The context text of the catalogue's table queries (our choice).
constexpr const char16_t* kTableContext = u"ProgressCatalog";

// Fetched anew on each call and not cached, so a query works on the save that is current at that
// moment. Null stands for having no save.
GameSaveData* GlobalSaveData() {
  GameStateManager* manager = GetHubGameStateManager(GetGlobalWorldHub());
  return manager ? manager->GetSaveData() : nullptr;
}

WideText DecimalText(int32_t value) {
  const std::string digits = std::to_string(value);
  return WideText::FromUtf8(digits);
}

WideText TextOf(NameValue name) { return name.IsNone() ? WideText() : name.ToText(); }

// The label of the entry at position i of a group: key text, separator, i. The id and label
// transforms of the catalogue are the identity.
WideText MakeRowLabel(const WideText& keyText, int32_t i) {
  // With the key text "Cave" and i = 2 the label is "Cave-2".
  WideText label = keyText;
  // The separator is a lone character without a terminator, so the view has to state its length of
  // 1.
  label.Append(std::u16string_view(&ProgressCatalog::RowLabelSeparator, 1));
  label.Append(DecimalText(i).View());
  return label;
}

bool SameTextNoCase(const WideText& a, const WideText& b) { return CompareWideTextNoCase(a.CStr(), b.CStr()) == 0; }

int32_t CountOfKind(const KeyedProgressEntry& entry, uint8_t kind) {
  return CountTwoTextEntriesOfKind(entry.Records, static_cast<int8_t>(kind));
}

// Round half up: the round-to-nearest of 2v + 0.5, halved.
int32_t RoundHalfUp(float value) { return static_cast<int32_t>(std::lrint(2.0 * value + 0.5)) >> 1; }

}  // namespace

// --- loading ---

const DynamicArray<const char16_t*>& ProgressCatalog::DataTablePaths() {
  // SavedLevelTablePath needs no item of its own because it equals LevelTablePath.
  static const DynamicArray<const char16_t*> paths{GroupTablePath,      VariantTablePath, RequirementTablePath,
                                                   ItemDetailTablePath, LabelTablePath,   LevelTablePath};
  return paths;
}

// Each member is tested on its own, so a repeated call loads just what is still empty, plus the
// level table as a check. ObjectTable is not filled here.
bool ProgressCatalog::FillFromDataFiles(std::vector<std::string>* errors) {
  bool complete = true;
  // GroupKeys alone decides for all three members: when it is already filled, LockedGroups and
  // LevelNameMap stay as they are, even if they are empty.
  if (GroupKeys.IsEmpty()) {
    DataTable* groups = LoadDataTable(WideText(GroupTablePath), StructOf<CatalogGroupRow>(), errors);
    complete = complete && groups;
    // The rows are untyped pointers, so the row type must be confirmed before the cast below.
    if (groups && groups->HoldsRowsOf(StructOf<CatalogGroupRow>())) {
      using Elements = SlotArray<EightByteKeyMapElement<NameValue, void*>>;
      for (auto& element : const_cast<Elements&>(groups->rows.GetElements())) {
        const auto& row = *static_cast<const CatalogGroupRow*>(element.value);
        // The storage order of the rows becomes the key order, which in turn fixes the group
        // order, the flat indices and what NameAtIndex answers.
        GroupKeys.Add(element.key);
        if (row.Locked) LockedGroups.Add(element.key);
        if (!row.LevelPrefix.IsNone()) LevelNameMap.Add(element.key, row.LevelPrefix);
      }
    }
  }
  if (VariantRecords.IsEmpty()) {
    DataTable* variants = LoadDataTable(WideText(VariantTablePath), StructOf<CatalogVariantRow>(), errors);
    complete = complete && variants;
    DynamicArray<CatalogVariantRow*> rows;
    CollectTableRows(variants, kTableContext, rows);
    for (const CatalogVariantRow* row : rows) VariantRecords.Add(*row);
  }
  if (!RequirementTable) RequirementTable = LoadDataTable(WideText(RequirementTablePath), StructOf<CatalogRequirementRow>(), errors);
  if (!ItemDetailTable) ItemDetailTable = LoadDataTable(WideText(ItemDetailTablePath), StructOf<CatalogItemDetailRow>(), errors);
  if (!LabelTable) LabelTable = LoadDataTable(WideText(LabelTablePath), StructOf<CatalogLabelRow>(), errors);
  // The level table is loaded on first use; a load here only checks it.
  const bool levels = LoadDataTable(WideText(LevelTablePath), StructOf<CatalogLevelRow>(), errors) != nullptr;
  // Every load has been tried by now, so errors can name all failing tables of one call and not
  // just the first.
  return complete && levels && RequirementTable && ItemDetailTable && LabelTable;
}

// Gives copies, so the caller may keep them while VariantRecords changes. The sort is not stable:
// two records of one key with the same number may come out in either order. A None key gives an
// empty list even if records carry that key.
DynamicArray<VariantRecord> ProgressCatalog::CollectRowsForKey(NameValue key) const {
  DynamicArray<VariantRecord> rows;
  if (key.IsNone()) return rows;
  for (const VariantRecord& record : VariantRecords) {
    if (record.Key == key) rows.Add(record);
  }
  std::sort(rows.begin(), rows.end(), [](const VariantRecord& a, const VariantRecord& b) { return a.Number < b.Number; });
  return rows;
}

// Each group is tested by name, ignoring case, and then by its entries' row keys, before the next
// group is looked at; an earlier group holding a matching entry therefore wins over a later one
// with the matching name. Without a match a new group is appended. The reference is good only
// until Groups grows again.
CatalogGroupRecord& ProgressCatalog::FindGroupForKey(NameValue key) {
  const WideText keyText = TextOf(key);
  for (CatalogGroupRecord& group : Groups) {
    if (SameTextNoCase(group.Name, keyText)) return group;
    for (const CatalogEntryRecord& entry : group.Entries) {
      if (entry.RowKey == key) return group;
    }
  }
  CatalogGroupRecord& group = Groups[Groups.AddDefaulted()];
  group.Name = keyText;
  group.Title = DisplayText(keyText);
  return group;
}

// Merges the key's records into its group by position: existing entries are updated in place,
// missing ones are appended, and surplus ones stay.
void ProgressCatalog::LoadGroup(NameValue key) {
  const DynamicArray<VariantRecord> rows = CollectRowsForKey(key);
  // A key without records makes no group, so Groups can be shorter than GroupKeys and an index
  // into one must not be used for the other.
  if (rows.IsEmpty()) return;
  CatalogGroupRecord& group = FindGroupForKey(key);
  const WideText keyText = TextOf(key);
  const int32_t existing = group.Entries.Num();
  for (int32_t i = 0; i < rows.Num(); ++i) {
    // The label counts positions, not record numbers: records 1, 3 and 7 of "Cave" become Cave-0,
    // Cave-1 and Cave-2. It also becomes the Id that is matched against the names in the save, so
    // inserting a record with a lower number shifts the ids after it.
    const WideText label = MakeRowLabel(keyText, i);
    if (i < existing) {
      CatalogEntryRecord& entry = group.Entries[i];
      entry.Id = NameValue(label);
      // An unlock already given survives a reload of the group.
      entry.Unlocked = entry.Unlocked || UnlockAll;
      entry.RowKey = rows[i].Key;
      entry.RowNumber = rows[i].Number;
      entry.Label = DisplayText(label);
      // An entry with neither a loaded object nor a path borrows the first entry's picture. Entry
      // 0 is left out because it would only copy itself.
      if (!ResolveLazyObjectReferenceWithoutLoad(entry.Asset) && entry.Asset.path.IsEmpty() && i != 0) {
        entry.Asset = group.Entries[0].Asset;
      }
    } else {
      CatalogEntryRecord entry;
      entry.Id = NameValue(label);
      entry.Label = DisplayText(label);
      // The first entry of a new group has nothing to borrow from and keeps the default reference.
      if (!group.Entries.IsEmpty()) entry.Asset = group.Entries[0].Asset;
      entry.Unlocked = UnlockAll;
      entry.RowKey = rows[i].Key;
      entry.RowNumber = rows[i].Number;
      group.Entries.Add(std::move(entry));
    }
  }
}

void ProgressCatalog::LoadAllGroups() {
  for (int32_t i = 0; i < GroupKeys.Num(); ++i) LoadGroup(GroupKeys[i]);
}

// --- entries and groups ---

CatalogEntryRecord* ProgressCatalog::EntryAt(int32_t groupIndex, int32_t entryIndex) {
  if (!Groups.IsValidIndex(groupIndex) || !Groups[groupIndex].Entries.IsValidIndex(entryIndex)) return nullptr;
  // The pointer leads into the group's array, so it must not be kept across a call that adds
  // groups or entries.
  return &Groups[groupIndex].Entries[entryIndex];
}

// Walks the groups and subtracts each size until the rest fits. With groups of 3 and 2 entries,
// index 4 leaves 1 after the first group and gives the second entry of the second. Empty groups
// are passed over by the same test.
void ProgressCatalog::EntryAtFlatIndex(CatalogEntryRecord& out, int32_t flatIndex) const {
  // Cleared first, so that a negative index and one past the end both leave an empty record.
  out = CatalogEntryRecord();
  if (flatIndex < 0) return;
  int32_t rest = flatIndex;
  for (const CatalogGroupRecord& group : Groups) {
    if (rest < group.Entries.Num()) {
      out = group.Entries[rest];
      return;
    }
    rest -= group.Entries.Num();
  }
}

// The start index of a group one past the last is the sum of all group sizes.
int32_t ProgressCatalog::TotalEntryCount() const { return FlatIndexForGroup(Groups.Num()); }

int32_t ProgressCatalog::FlatIndexOfEntry(NameValue id) const {
  int32_t flat = 0;
  for (const CatalogGroupRecord& group : Groups) {
    for (const CatalogEntryRecord& entry : group.Entries) {
      if (entry.Id == id) return flat;
      ++flat;
    }
  }
  return 0;
}

// The counterpart of FlatIndexForGroup: with groups of 3 and 2 entries, flat indices 3 and 4 give
// group 1, and group 1 starts at flat index 3.
int32_t ProgressCatalog::GroupOfFlatIndex(int32_t flatIndex) const {
  if (flatIndex < 0) return 0;
  int32_t rest = flatIndex;
  for (int32_t g = 0; g < Groups.Num(); ++g) {
    if (rest < Groups[g].Entries.Num()) return g;
    rest -= Groups[g].Entries.Num();
  }
  return 0;
}

// A group index past the end gives the total, and a negative one gives 0.
int32_t ProgressCatalog::FlatIndexForGroup(int32_t groupIndex) const {
  int32_t flat = 0;
  for (int32_t g = 0; g < groupIndex && g < Groups.Num(); ++g) flat += Groups[g].Entries.Num();
  return flat;
}

int32_t ProgressCatalog::CurrentGroupIndex() const { return CurrentGroupIndex(GlobalSaveData()); }

int32_t ProgressCatalog::CurrentGroupIndex(const GameSaveData* save) const {
  const int32_t position = save ? GetTrackInt(save->TrackProgress) : 0;
  // A position of 0 says no more than having no save, so both go on to the first group that has
  // entries. A position past the last entry gives group 0, even if that group is empty.
  if (position > 0) return GroupOfFlatIndex(position);
  for (int32_t g = 0; g < Groups.Num(); ++g) {
    if (!Groups[g].Entries.IsEmpty()) return g;
  }
  return 0;
}

// Works in both directions: the record decides the flags, and under UnlockAll the ids it lacks are
// added to it. Those names stay in the record, so the entries still count as owned after UnlockAll
// is turned off.
void ProgressCatalog::RefreshUnlockFlags(TwoTrackProgressRecord& record) {
  for (CatalogGroupRecord& group : Groups) {
    // The lock goes by the group's name, not by its entries' row keys.
    const bool lockedGroup = LockedGroups.Contains(NameValue(group.Name));
    for (CatalogEntryRecord& entry : group.Entries) {
      const bool owned = HasTrackName(record, entry.Id);
      // A locked group overrules both ownership and UnlockAll, though its ids are still added to
      // the record below.
      entry.Unlocked = !lockedGroup && (owned || UnlockAll);
      if (!owned && UnlockAll) AddTrackName(record, entry.Id);
    }
  }
}

std::optional<CatalogUnlockSummary> ProgressCatalog::BuildUnlockSummary() const {
  return BuildUnlockSummary(GlobalSaveData());
}

// Works the unlock state out again from the save instead of reading the entries' Unlocked flags,
// so it does not depend on an earlier RefreshUnlockFlags.
std::optional<CatalogUnlockSummary> ProgressCatalog::BuildUnlockSummary(const GameSaveData* save) const {
  const CatalogEntryRecord* latest = nullptr;
  int32_t count = 0;
  for (const CatalogGroupRecord& group : Groups) {
    if (LockedGroups.Contains(NameValue(group.Name))) continue;
    for (const CatalogEntryRecord& entry : group.Entries) {
      // UnlockAll is tested first, so with it set the summary works without a save.
      if (!UnlockAll && !(save && HasTrackName(save->TrackProgress, entry.Id))) continue;
      latest = &entry;
      ++count;
    }
  }
  if (!latest) return std::nullopt;
  CatalogUnlockSummary summary;
  LazyObjectReference picture = latest->Asset;
  summary.Texture = ResolveLazyObjectReference(picture);
  // Capped before narrowing; otherwise 300 unlocked entries would wrap round to 44.
  summary.Count = static_cast<uint8_t>(std::min(count, 255));
  return summary;
}

void ProgressCatalog::GroupTitles(DynamicArray<DisplayText>& out) const {
  // Appends without clearing out, as the two label lists below also do, so a caller can gather
  // several lists in one array.
  for (const CatalogGroupRecord& group : Groups) out.Add(MakeKeyedTextFromText(group.Title));
}

void ProgressCatalog::NumberedEntryLabels(DynamicArray<DisplayText>& out) const {
  for (const CatalogGroupRecord& group : Groups) {
    for (int32_t e = 0; e < group.Entries.Num(); ++e) {
      // The number starts again at 1 in each group, whereas CopyEntries counts on through all
      // groups.
      WideText text = DecimalText(e + 1);
      text.Append(EntryNumberSeparator);
      text.Append(MakeKeyedTextFromText(group.Entries[e].Label).GetText().View());
      out.Add(DisplayText(text));
    }
  }
}

void ProgressCatalog::CopyEntries(DynamicArray<DisplayText>& out) const {
  int32_t number = 0;
  for (const CatalogGroupRecord& group : Groups) {
    for (int32_t e = 0; e < group.Entries.Num(); ++e) {
      WideText text(EntryCopyPrefix);
      text.Append(DecimalText(++number).View());
      out.Add(DisplayText(text));
    }
  }
}

NameValue ProgressCatalog::NameAtIndex(int32_t index) const {
  if (GroupKeys.IsEmpty()) return NameValue(DefaultGroupName);
  // The index is raised to 0 first because the remainder of a negative number is negative in C++
  // and would not be a valid index. With 3 keys, index 7 gives key 1 and index -2 gives key 0.
  return GroupKeys[std::max(index, 0) % GroupKeys.Num()];
}

// --- variant records ---

const VariantRecord* ProgressCatalog::FindVariantRecord(NameValue key, int32_t number) const {
  // The first match in table order wins when two records share key and number.
  for (const VariantRecord& record : VariantRecords) {
    if (record.Key == key && record.Number == number) return &record;
  }
  return nullptr;
}

int32_t ProgressCatalog::IndexOfVariant(NameValue key, int32_t number) const {
  for (int32_t i = 0; i < VariantRecords.Num(); ++i) {
    if (VariantRecords[i].Key == key && VariantRecords[i].Number == number) return i;
  }
  // 0 is also the answer for a match at the front, for no match and for an empty list;
  // FindVariantRecord tells these apart.
  return 0;
}

const VariantRecord* ProgressCatalog::FirstRecordOrNull() const {
  return VariantRecords.IsEmpty() ? nullptr : &VariantRecords[0];
}

void ProgressCatalog::FindVariant(VariantRecord& out, NameValue key, int32_t number) const {
  const VariantRecord* found = FindVariantRecord(key, number);
  if (!found) found = FirstRecordOrNull();
  out = found ? *found : VariantRecord();
}

bool ProgressCatalog::HasVariantKey(NameValue key) const {
  for (const VariantRecord& record : VariantRecords) {
    if (record.Key == key) return true;
  }
  return false;
}

void ProgressCatalog::CopyVariantWithKey(VariantRecord& out, NameValue key) const {
  for (const VariantRecord& record : VariantRecords) {
    if (record.Key == key) {
      out = record;
      return;
    }
  }
  out = VariantRecord();
  out.Number = -1;
  out.Name = NameValue(DefaultVariantName);
}

void ProgressCatalog::VariantForCurrentLevel(VariantRecord& out, int32_t number) const {
  FindVariant(out, NameValue(GetHubCurrentLevelName(GetGlobalWorldHub())), number);
}

void ProgressCatalog::CurrentVariant(VariantRecord& out) const { CurrentVariant(out, GlobalSaveData()); }

void ProgressCatalog::CurrentVariant(VariantRecord& out, GameSaveData* save) const {
  const TrackItem* item = save ? GetCurrentTrackItem(save->TrackProgress) : nullptr;
  if (item) {
    // Goes through FindVariant, so a saved item that no longer has a record also ends at the first
    // record.
    FindVariant(out, item->Name, item->Number);
    return;
  }
  const VariantRecord* first = FirstRecordOrNull();
  out = first ? *first : VariantRecord();
}

void ProgressCatalog::FindVariantFromSave(VariantRecord& out, NameValue key, int32_t index) const {
  FindVariantFromSave(out, key, index, GlobalSaveData());
}

// Looks for the nearest variant at or before position index - 1 that the save has an item for.
// With records 1 to 4 and index 3, the walk starts at record 3; if the save holds only 1 and 2,
// the answer is record 2. An index of 0 or less skips the walk and gives the lowest-numbered
// record.
void ProgressCatalog::FindVariantFromSave(VariantRecord& out, NameValue key, int32_t index, GameSaveData* save) const {
  const DynamicArray<VariantRecord> sorted = CollectRowsForKey(key);
  const VariantRecord* first = FirstRecordOrNull();
  if (sorted.IsEmpty()) {
    // Only a None key can match in this loop, since for any other key CollectRowsForKey would have
    // returned the record. Here index is compared with the record number, not used as a position.
    for (int32_t i = 0; i < VariantRecords.Num(); ++i) {
      if (VariantRecords[i].Key == key && VariantRecords[i].Number == index) {
        // Gives the record before the match in table order, or the match itself when it is the
        // first.
        out = VariantRecords[i == 0 ? 0 : i - 1];
        return;
      }
    }
    out = first ? *first : VariantRecord();
    return;
  }
  // With a single item in the save the walk is skipped and the lowest-numbered record is given.
  if (save && GetTrackItemArray(save->TrackProgress).Num() > 1) {
    // The walk starts at index - 1, kept inside the sorted records.
    for (int32_t i = std::min(index - 1, sorted.Num() - 1); i >= 0; --i) {
      if (FindTrackItem(save->TrackProgress, sorted[i].Key, sorted[i].Number)) {
        out = sorted[i];
        return;
      }
    }
  }
  out = sorted[0];
}

// With the prefix "Old_" stored for key "Cave", no suffix gives "Old_Cave" and the suffix "Mine"
// gives "Old_Mine". A key without a prefix gives the suffix text alone.
NameValue ProgressCatalog::FindByNameKey(NameValue key, NameValue suffix) const {
  const WideText suffixText = TextOf(suffix.IsNone() ? key : suffix);
  const NameValue* prefix = LevelNameMap.Find(key);
  if (!prefix) return NameValue(suffixText);
  WideText text = TextOf(*prefix);
  text.Append(suffixText.View());
  return NameValue(text);
}

// --- table lookups ---

const CatalogItemDetail* ProgressCatalog::FindItemDetail(NameValue id) const {
  DynamicArray<CatalogItemDetailRow*> rows;
  CollectTableRows(ItemDetailTable.Get(), kTableContext, rows);
  for (const CatalogItemDetailRow* row : rows) {
    for (const CatalogItemDetail& item : row->Items) {
      // Points into the table's own row, and the catalogue holds that table only weakly, so the
      // pointer should be used at once and not stored.
      if (item.Id == id) return &item;
    }
  }
  return nullptr;
}

void ProgressCatalog::CollectItemDetailsOfKind(DynamicArray<CatalogItemDetail>& out, uint8_t kind) const {
  DynamicArray<CatalogItemDetailRow*> rows;
  CollectTableRows(ItemDetailTable.Get(), kTableContext, rows);
  for (const CatalogItemDetailRow* row : rows) {
    for (const CatalogItemDetail& item : row->Items) {
      if (item.Kind == kind) out.Add(item);
    }
  }
}

const CatalogLabelItem* ProgressCatalog::FindLabelItem(NameValue id) const {
  DynamicArray<CatalogLabelRow*> rows;
  CollectTableRows(LabelTable.Get(), kTableContext, rows);
  for (const CatalogLabelRow* row : rows) {
    for (const CatalogLabelItem& item : row->Items) {
      if (item.Id == id) return &item;
    }
  }
  return nullptr;
}

void ProgressCatalog::BuildEntryLabel(DisplayText& out, NameValue id) const {
  // The label item only decides whether the id is known; the text itself is made from the id.
  out = FindLabelItem(id) ? MakeKeyedText(TextOf(id)) : DisplayText(WideText(FallbackEntryLabel));
}

void ProgressCatalog::CollectTableObjects(DynamicArray<ObjectBase*>& out) const {
  // Unlike the item detail collector, this one replaces the caller's list.
  out.Empty();
  DynamicArray<CatalogObjectRow*> rows;
  CollectTableRows(ObjectTable.Get(), kTableContext, rows);
  for (const CatalogObjectRow* row : rows) {
    // A weak pointer whose object is gone gives null, and that null is added too, so callers must
    // test each element.
    for (const WeakObjectPtr<ObjectBase>& object : row->Objects) out.Add(object.Get());
  }
}

// --- requirements, level rows and status lines ---

NameValue ProgressCatalog::RequirementRowName(uint8_t kind) {
  // The three names are the rows of the status lines of kinds 14, 16 and 15 (our choice).
  static const NameValue first(u"Rooms explored");
  // These names are also labels in kCountedLines, through which BuildStatusText finds the same
  // rows, so a rename has to change the table and both places together.
  static const NameValue second(u"Secrets opened");
  static const NameValue third(u"Notes found");
  return kind == 16 ? second : kind == 15 ? third : first;
}

void ProgressCatalog::ApplyStatusTarget(StatusLine& line, NameValue key, int32_t t0, int32_t t1, int32_t t2, int32_t t3) {
  const int32_t targets[4] = {t0, t1, t2, t3};
  // The result of ComparePackedKey picks one of the four columns and must lie in 0 to 3.
  line.Target = targets[ComparePackedKey(key)];
  // Progress beyond the target is not shown: 12 of 10 becomes 10 of 10.
  line.Current = std::min(line.Current, line.Target);
}

int32_t ProgressCatalog::CountKind(uint8_t kind, int32_t index, bool fromSave, bool sumAll) const {
  return CountKind(kind, index, fromSave, sumAll, GlobalSaveData());
}

// The two switches choose the source. With fromSave the counts come from the save, for all keys or
// for the one at index; without it the result is the target from the requirement row, as a sum or
// as one column. Without a save even a target reads as 0.
int32_t ProgressCatalog::CountKind(uint8_t kind, int32_t index, bool fromSave, bool sumAll, GameSaveData* save) const {
  if (!save) return 0;
  if (fromSave && sumAll) {
    int32_t total = 0;
    // A copy of the map, visited in its storage order.
    StringKeyedMap entries = save->KeyedProgress;
    using Elements = std::remove_cvref_t<decltype(entries.GetElements())>;
    for (auto& element : const_cast<Elements&>(entries.GetElements())) {
      total += CountOfKind(element.value, kind);
    }
    return total;
  }
  // NameAtIndex wraps the index, so with 4 group keys index 5 counts the second one. The lookup
  // may add an entry for a key the save lacks, which is why save is not const.
  if (fromSave) return CountOfKind(FindOrAddKeyedProgress(*save, TextOf(NameAtIndex(index))), kind);
  // The game's data has every requirement row: a table without one is reported (a table that
  // did not load, by its loader).
  if (!RequirementTable) return 0;
  const CatalogRequirementRow* row = FindTableRow<CatalogRequirementRow>(RequirementTable.Get(), RequirementRowName(kind), kTableContext, true);
  GW_ENSURE(row, 0, "no requirement row '%s'", RequirementRowName(kind).ToNarrowString().c_str());
  if (sumAll) return row->T0 + row->T1 + row->T2 + row->T3;
  // Here the index is a column and does not wrap: outside 0 to 3 the target is 0.
  switch (index) {
    case 0: return row->T0;
    case 1: return row->T1;
    case 2: return row->T2;
    case 3: return row->T3;
    default: return 0;
  }
}

bool ProgressCatalog::RequirementMet(uint8_t kind) const { return RequirementMet(kind, GlobalSaveData()); }

bool ProgressCatalog::RequirementMet(uint8_t kind, GameSaveData* save) const {
  if (!save) return false;
  // A missing row is no requirement that could be met (and, in a loaded table, a fault of the data).
  if (!RequirementTable) return false;
  const CatalogRequirementRow* row = FindTableRow<CatalogRequirementRow>(RequirementTable.Get(), RequirementRowName(kind), kTableContext, true);
  GW_ENSURE(row, false, "no requirement row '%s'", RequirementRowName(kind).ToNarrowString().c_str());
  // The row is looked up here and not through CountKind, whose 0 for a missing row would make the
  // requirement count as met. Columns of 5, 3, 2 and 0 need a count of 10 over all keys together;
  // a row of zeros is met by a count of 0.
  return CountKind(kind, 0, true, true, save) >= row->T0 + row->T1 + row->T2 + row->T3;
}

void ProgressCatalog::BuildStatusText(DynamicArray<StatusLine>& out, NameValue key) const {
  BuildStatusText(out, key, GlobalSaveData());
}

namespace {

// The labels of the status lines (our choice; the lengths are fixed), each followed by the same
// two-character suffix. Lines 3 to 11 name their requirement rows.
constexpr const char16_t* kStatusSuffix = u": ";
// One status line whose value is a sum over up to two kinds. The label without its suffix is also
// the name of the requirement row.
struct CountedLine {
  const char16_t* label;
  uint8_t kinds[2];  // counted kinds; 0 = none
};
constexpr CountedLine kCountedLines[9] = {
    {u"Rooms explored", {14, 0}}, {u"Secrets opened", {16, 0}}, {u"Notes found", {15, 0}},
    {u"Creatures", {5, 0}},       {u"Switches thrown", {13, 0}}, {u"Pickups", {2, 1}},
    {u"Doors", {3, 0}},           {u"Chests", {8, 0}},           {u"Portals", {4, 0}},
};

// Sets no target; ApplyStatusTarget adds one where a requirement row exists.
StatusLine MakeLine(const char16_t* label, int32_t current, uint8_t style) {
  StatusLine line;
  line.Label = WideText(label);
  line.Label.Append(kStatusSuffix);
  line.Current = current;
  line.Style = style;
  return line;
}

}  // namespace

// Appends twelve lines in a fixed order: time, visits, the nine counted lines and restarts.
// Without a save nothing is added.
void ProgressCatalog::BuildStatusText(DynamicArray<StatusLine>& out, NameValue key, GameSaveData* save) const {
  if (!save) return;
  const KeyedProgressEntry& entry = FindOrAddKeyedProgress(*save, TextOf(key));
  // The two counters are added before rounding, so their fractions combine: 1.25 and 1.25 give
  // 2.5, which becomes 5.5, then 6, and halved 3.
  out.Add(MakeLine(u"Playing time", RoundHalfUp(entry.Counter5 + entry.Counter12), 1));
  out.Add(MakeLine(u"Visits", entry.Counter4, 0));
  for (const CountedLine& counted : kCountedLines) {
    int32_t current = 0;
    // Kind 0 marks an unused slot and must not be counted. For "Pickups", 7 entries of kind 2 and
    // 5 of kind 1 show as 12.
    for (uint8_t kind : counted.kinds) current += kind ? CountOfKind(entry, kind) : 0;
    StatusLine line = MakeLine(counted.label, current, 0);
    // Without its row a line shows no target.
    if (const CatalogRequirementRow* row =
            FindTableRow<CatalogRequirementRow>(RequirementTable.Get(), NameValue(counted.label), kTableContext, true)) {
      ApplyStatusTarget(line, key, row->T0, row->T1, row->T2, row->T3);
    }
    out.Add(std::move(line));
  }
  out.Add(MakeLine(u"Restarts", static_cast<int32_t>(entry.Counter1), 0));
}

DataTable* ProgressCatalog::LevelTable(const char16_t* path) {
  // The path matters only while the cache is empty; afterwards any path gets the cached table.
  // This holds up because both level paths name the same table, and separate tables would need a
  // cache each.
  if (!LevelTableCache) LevelTableCache = LoadDataTable(WideText(path), StructOf<CatalogLevelRow>());
  return LevelTableCache.Get();
}

CatalogLevelRow* ProgressCatalog::FindRowInTable(int32_t index) {
  // Rows are named by their decimal number, so index 7 looks up row "7"; an index without a row
  // gives null.
  return FindTableRow<CatalogLevelRow>(LevelTable(LevelTablePath), NameValue(DecimalText(index)), kTableContext, false);
}

CatalogLevelRow* ProgressCatalog::GetSavedLevelRow() {
  WorldHub* hub = GetGlobalWorldHub();
  if (!hub) return nullptr;
  return SavedLevelRowFor(GetHubSavedLevelName(hub));
}

CatalogLevelRow* ProgressCatalog::SavedLevelRowFor(const WideText& savedName) {
  // The name comes from the save file: it is only looked up, never added to the name table.
  const NameValue rowName = NameValue::FindExisting(savedName.View());
  if (CatalogLevelRow* row = FindTableRow<CatalogLevelRow>(LevelTable(SavedLevelTablePath), rowName, kTableContext, false)) {
    // This writes into the shared table row, so a later FindRowInTable for the same row sees the
    // changed kind as well.
    row->Kind = 2;
    return row;
  }
  if (savedName.Length() < 2) return nullptr;
  const std::u16string_view units = savedName.View();
  // For "Cave3" the object is loaded from "Cave" and the kind is 3. A last character that is no
  // digit is cut off too and gives kind 0. FallbackLevelRow is a single member, so the next
  // fallback overwrites what an earlier caller was given.
  FallbackLevelRow.Object = LoadMainObjectByPath(WideText(units.substr(0, units.size() - 1)), nullptr);
  const char16_t last = units.back();
  FallbackLevelRow.Kind = static_cast<uint8_t>(last >= u'0' && last <= u'9' ? last - u'0' : 0);
  return &FallbackLevelRow;
}

// Ties each member to the text name under which it is described; the compiler does not compare the
// two, so a rename must change both. Groups, LevelTableCache and FallbackLevelRow are not listed,
// since the methods above build them at run time.
GW_DESCRIBE_CLASS(ProgressCatalog, d) {
  d.Member("FirstFlag", &ProgressCatalog::FirstFlag).Member("UnlockAll", &ProgressCatalog::UnlockAll);
  d.Member("LockedGroups", &ProgressCatalog::LockedGroups).Member("GroupKeys", &ProgressCatalog::GroupKeys);
  d.Member("LevelNameMap", &ProgressCatalog::LevelNameMap);
  d.Member("ItemDetailTable", &ProgressCatalog::ItemDetailTable).Member("LabelTable", &ProgressCatalog::LabelTable);
  d.Member("ObjectTable", &ProgressCatalog::ObjectTable).Member("RequirementTable", &ProgressCatalog::RequirementTable);
  d.Member("VariantRecords", &ProgressCatalog::VariantRecords);
  d.Member("WidgetClassMap", &ProgressCatalog::WidgetClassMap);
  d.Member("IconMap", &ProgressCatalog::IconMap);
  d.Member("ReopenNames", &ProgressCatalog::ReopenNames).Member("LevelFolderMap", &ProgressCatalog::LevelFolderMap);
  d.Member("TrackedLevelNames", &ProgressCatalog::TrackedLevelNames);
  d.Member("ExtraTexts", &ProgressCatalog::ExtraTexts);
}
