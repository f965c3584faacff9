#pragma once
// ProgressCatalog: the catalogue of levels and their numbered variants with unlock flags. Groups
// are built from the variant records (one group per group key, entries in the order of the
// records' numbers) and read as a directory: flat entry numbering across groups, variant lookups,
// unlock flags refreshed from the save data, display labels and lookups in the catalogue's
// tables. The tables and records come from data (data/catalog/); lookups scan linearly and copy
// records into the caller's storage. Operations that read the save data take it from the global
// hub's game state manager and behave as without save data when there is none. Game thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/DynamicArray.h"
#include "core/EightByteKeyMap.h"
#include "core/WideText.h"
#include "game/central/CatalogEntryRecord.h"
#include "game/central/CatalogGroupRecord.h"
#include "game/central/CatalogItemDetail.h"
#include "game/central/CatalogLabelItem.h"
#include "game/central/CatalogLevelRow.h"
#include "game/central/CatalogUnlockSummary.h"
#include "game/central/StatusLine.h"
#include "game/central/VariantRecord.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/reflect/DisplayText.h"

class DataTable;
class GameSaveData;
struct TwoTrackProgressRecord;

class ProgressCatalog : public ObjectBase {
  GW_CLASS(ProgressCatalog, ObjectBase)

 public:
  // The catalogue's fixed texts (our choice).
  static constexpr char16_t RowLabelSeparator = u'-';         // key text, separator, position
  static constexpr const char16_t* EntryNumberSeparator = u". ";  // between a position and a label
  static constexpr const char16_t* FallbackEntryLabel = u"Unlabeled";
  static constexpr const char16_t* DefaultGroupName = u"Default";
  static constexpr const char16_t* DefaultVariantName = u"NoVariant";
  // The data the catalogue loads when its class data named none (our choice).
  static constexpr const char16_t* GroupTablePath = u"/Data/catalog/CatalogGroups.CatalogGroups";
  static constexpr const char16_t* VariantTablePath = u"/Data/catalog/CatalogVariants.CatalogVariants";
  static constexpr const char16_t* RequirementTablePath = u"/Data/catalog/CatalogRequirements.CatalogRequirements";
  static constexpr const char16_t* ItemDetailTablePath = u"/Data/catalog/CatalogItemDetails.CatalogItemDetails";
  static constexpr const char16_t* LabelTablePath = u"/Data/catalog/CatalogLabels.CatalogLabels";
  // Both level-table paths name the one level table.
  static constexpr const char16_t* LevelTablePath = u"/Data/catalog/CatalogLevels.CatalogLevels";
  static constexpr const char16_t* SavedLevelTablePath = LevelTablePath;

  bool FirstFlag = true;  // read by the level's script object
  bool UnlockAll = false;
  DynamicArray<NameValue> LockedGroups;
  DynamicArray<NameValue> GroupKeys;  // loaded in this order; NameAtIndex cycles through them
  uint16_t FlagWord = 0;
  uint8_t FlagByte = 0;
  EightByteKeyMap<NameValue, NameValue> LevelNameMap;  // level key -> prefix name
  WeakObjectPtr<DataTable> ItemDetailTable;   // rows: CatalogItemDetailRow
  WeakObjectPtr<DataTable> LabelTable;        // rows: CatalogLabelRow
  WeakObjectPtr<DataTable> ObjectTable;       // rows: CatalogObjectRow
  WeakObjectPtr<DataTable> RequirementTable;  // rows: CatalogRequirementRow
  DynamicArray<VariantRecord> VariantRecords;
  DynamicArray<CatalogGroupRecord> Groups;
  EightByteKeyMap<NameValue, LazyClassReference> WidgetClassMap;
  WeakObjectPtr<DataTable> LevelTableCache;
  CatalogLevelRow FallbackLevelRow;
  // Level travel's data: requested names that reopen the running level at once, the folder text
  // under which a level's file lies (a level not listed is never checked), and the levels
  // between which progress and meters are recorded.
  DynamicArray<NameValue> ReopenNames;
  EightByteKeyMap<NameValue, NameValue> LevelFolderMap;
  DynamicArray<NameValue> TrackedLevelNames;
  // The icons of the actors' state components, by their component names.
  EightByteKeyMap<NameValue, LazyObjectReference> IconMap;
  // Texts listed after the catalogue's groups as one more section (class data fills it).
  DynamicArray<DisplayText> ExtraTexts;

  // Loading. FillFromDataFiles gives every member that the class data left empty the contents of
  // the catalogue's tables under data/catalog/ (group keys, locked groups and level prefixes from
  // the group table, the variant records, the requirement, item detail and label tables); false
  // when a table that is needed cannot be loaded. LoadGroup builds one group; LoadAllGroups loads
  // every group key in order.
  bool FillFromDataFiles(std::vector<std::string>* errors = nullptr);
  // The object paths of the catalogue's data tables (for the data check).
  static const DynamicArray<const char16_t*>& DataTablePaths();
  void LoadGroup(NameValue key);
  void LoadAllGroups();

  // Entries and groups. EntryAt answers null out of range; EntryAtFlatIndex gives an empty record
  // for an index outside the entries.
  CatalogEntryRecord* EntryAt(int32_t groupIndex, int32_t entryIndex);
  void EntryAtFlatIndex(CatalogEntryRecord& out, int32_t flatIndex) const;
  int32_t TotalEntryCount() const;
  // The first entry with the id; 0 when none has it (the same as the first entry's).
  int32_t FlatIndexOfEntry(NameValue id) const;
  // The group that holds the flat index; 0 past the last entry.
  int32_t GroupOfFlatIndex(int32_t flatIndex) const;
  int32_t FlatIndexForGroup(int32_t groupIndex) const;
  int32_t CurrentGroupIndex() const;
  int32_t CurrentGroupIndex(const GameSaveData* save) const;
  void RefreshUnlockFlags(TwoTrackProgressRecord& record);
  // The summary of the latest unlock: the last unlocked entry in catalogue order (unlocked as
  // RefreshUnlockFlags decides, from the save's unlock list, without changing either) gives its
  // picture; the count is the number of unlocked entries, at most 255. Empty when none is
  // unlocked.
  std::optional<CatalogUnlockSummary> BuildUnlockSummary() const;
  std::optional<CatalogUnlockSummary> BuildUnlockSummary(const GameSaveData* save) const;
  void GroupTitles(DynamicArray<DisplayText>& out) const;
  void NumberedEntryLabels(DynamicArray<DisplayText>& out) const;
  // One text per entry of all groups in order: EntryCopyPrefix and the entry's running number
  // (from 1); empty for an empty catalogue.
  static inline const char16_t* const EntryCopyPrefix = u"No ";  // our choice (three characters)
  void CopyEntries(DynamicArray<DisplayText>& out) const;
  // The group key at index modulo the number of keys; DefaultGroupName without keys.
  NameValue NameAtIndex(int32_t index) const;

  // Variant records. The copying lookups give the first record when none matches, and an empty
  // record when there are no records at all.
  const VariantRecord* FindVariantRecord(NameValue key, int32_t number) const;
  int32_t IndexOfVariant(NameValue key, int32_t number) const;
  void FindVariant(VariantRecord& out, NameValue key, int32_t number) const;
  bool HasVariantKey(NameValue key) const;
  // The first record with the key; without one a default record (number -1, DefaultVariantName).
  void CopyVariantWithKey(VariantRecord& out, NameValue key) const;
  void VariantForCurrentLevel(VariantRecord& out, int32_t number) const;
  void CurrentVariant(VariantRecord& out) const;
  void CurrentVariant(VariantRecord& out, GameSaveData* save) const;
  void FindVariantFromSave(VariantRecord& out, NameValue key, int32_t index) const;
  void FindVariantFromSave(VariantRecord& out, NameValue key, int32_t index, GameSaveData* save) const;
  // The level prefix of the key followed by the suffix (the key's own text for no suffix).
  NameValue FindByNameKey(NameValue key, NameValue suffix) const;
  // Whether the level is one of TrackedLevelNames.
  bool FindIdPair(NameValue name) const { return TrackedLevelNames.Contains(name); }

  // Table lookups, rows in the order the tables give them.
  const CatalogItemDetail* FindItemDetail(NameValue id) const;
  void CollectItemDetailsOfKind(DynamicArray<CatalogItemDetail>& out, uint8_t kind) const;
  const CatalogLabelItem* FindLabelItem(NameValue id) const;
  void BuildEntryLabel(DisplayText& out, NameValue id) const;
  void CollectTableObjects(DynamicArray<ObjectBase*>& out) const;

  // Requirements, level rows and status lines.
  int32_t CountKind(uint8_t kind, int32_t index, bool fromSave, bool sumAll) const;
  int32_t CountKind(uint8_t kind, int32_t index, bool fromSave, bool sumAll, GameSaveData* save) const;
  bool RequirementMet(uint8_t kind) const;
  bool RequirementMet(uint8_t kind, GameSaveData* save) const;
  // The requirement row of a counted kind: the second name for 16, the third for 15, else the first.
  static NameValue RequirementRowName(uint8_t kind);
  static void ApplyStatusTarget(StatusLine& line, NameValue key, int32_t t0, int32_t t1, int32_t t2, int32_t t3);
  void BuildStatusText(DynamicArray<StatusLine>& out, NameValue key) const;
  void BuildStatusText(DynamicArray<StatusLine>& out, NameValue key, GameSaveData* save) const;
  CatalogLevelRow* FindRowInTable(int32_t index);
  CatalogLevelRow* GetSavedLevelRow();
  // The row for a saved level name: its level-table row (kind set to 2), else the fallback row
  // with the object the name without its last character names and that character's digit as
  // kind; null for a name shorter than two characters.
  CatalogLevelRow* SavedLevelRowFor(const WideText& savedName);

 private:
  // The variant records of the key, sorted by number.
  DynamicArray<VariantRecord> CollectRowsForKey(NameValue key) const;
  CatalogGroupRecord& FindGroupForKey(NameValue key);
  const VariantRecord* FirstRecordOrNull() const;
  DataTable* LevelTable(const char16_t* path);
};
