/*
 * Answers the level choice's questions by joining two sources: the progress catalog, reached from
 * a context object through the world hub, and the two-track progress record inside the current
 * save data. Both are looked up afresh on each call and either may be absent, in which case
 * readers give a neutral result and writers do nothing. Entries are addressed by a flat index,
 * which is turned into an entry and then, by row key and number, into a variant. The writers here
 * change the record in memory and do not call RequestSave themselves.
 */
#include <string>

#include "game/central/CentralAccess.h"
#include "game/central/StatusLine.h"
#include "runtime/object/LazyObjectReference.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/screens/LevelChoiceMenu.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"

namespace {
ProgressCatalog* CatalogOf(ObjectBase* context) {
  return AsProgressCatalog(GetHubProgressCatalogObject(GetWorldHub(context)));
}
// Null when there is no current save data; callers test the pointer before each use, so it is not
// kept between calls.
TwoTrackProgressRecord* SavedProgress() {
  GameSaveData* data = GetCurrentSaveData();
  return data ? GetTwoTrackProgress(*data) : nullptr;
}
}  // namespace

namespace LevelChoice {
// Also 0 when nothing is saved, so a caller that must tell the two apart needs another check.
int32_t GetSavedTrackInt() {
  TwoTrackProgressRecord* record = SavedProgress();
  return record ? GetTrackInt(*record) : 0;
}
void SetSavedTrackInt(int32_t value) {
  if (TwoTrackProgressRecord* record = SavedProgress()) SetTrackInt(*record, value);
}
void SelectSavedTrack(uint8_t track) {
  if (TwoTrackProgressRecord* record = SavedProgress()) SelectProgressTrack(*record, track);
}
// On false, key keeps whatever the caller had in it.
bool CurrentVariantKey(ObjectBase* context, NameValue& key) {
  ProgressCatalog* catalog = CatalogOf(context);
  if (!catalog) return false;
  VariantRecord variant;
  catalog->CurrentVariant(variant);
  key = variant.Key;
  return true;
}
// False for an index outside 0 to TotalEntryCount() - 1, with both outputs left as they were. True
// with hasVariant false means that the entry exists but its row key and number lead to no variant.
bool EntryAtFlatIndex(ObjectBase* context, int32_t flatIndex, NameValue& key, bool& hasVariant) {
  ProgressCatalog* catalog = CatalogOf(context);
  if (!catalog || flatIndex < 0 || flatIndex >= catalog->TotalEntryCount()) return false;
  CatalogEntryRecord entry;
  catalog->EntryAtFlatIndex(entry, flatIndex);
  key = entry.RowKey;
  hasVariant = catalog->FindVariantRecord(entry.RowKey, entry.RowNumber) != nullptr;
  return true;
}
int32_t FlatIndexForGroup(ObjectBase* context, int32_t groupIndex) {
  ProgressCatalog* catalog = CatalogOf(context);
  return catalog ? catalog->FlatIndexForGroup(groupIndex) : 0;
}
// Goes from index to entry and back by the entry's Id, so the result is the place the catalog
// itself reports for that Id.
int32_t FlatIndexOfEntryAt(ObjectBase* context, int32_t flatIndex) {
  ProgressCatalog* catalog = CatalogOf(context);
  if (!catalog) return 0;
  CatalogEntryRecord entry;
  catalog->EntryAtFlatIndex(entry, flatIndex);
  return catalog->FlatIndexOfEntry(entry.Id);
}
// Fills out and returns the current group's index in the same call, so a list can be built and its
// selection set together. Without a catalog out is untouched and the result is 0.
int32_t GroupTitles(ObjectBase* context, DynamicArray<DisplayText>& out) {
  ProgressCatalog* catalog = CatalogOf(context);
  if (!catalog) return 0;
  catalog->GroupTitles(out);
  return catalog->CurrentGroupIndex();
}
bool IsListedKey(ObjectBase* context, NameValue key) {
  ProgressCatalog* catalog = CatalogOf(context);
  return catalog && catalog->FindIdPair(key);
}
// Builds a track item from the variant's key and number and cuts the saved track at it. The entry
// alone is not enough, because the saved items are named by variant; an entry without one leaves
// the track unchanged.
void TruncateSavedTrackAt(ObjectBase* context, int32_t flatIndex) {
  ProgressCatalog* catalog = CatalogOf(context);
  TwoTrackProgressRecord* record = SavedProgress();
  if (!catalog || !record) return;
  CatalogEntryRecord entry;
  catalog->EntryAtFlatIndex(entry, flatIndex);
  const VariantRecord* variant = catalog->FindVariantRecord(entry.RowKey, entry.RowNumber);
  if (!variant) return;
  TrackItem item;
  item.Name = variant->Key;
  item.Number = variant->Number;
  TruncateTrackItems(*record, context, item, /*drop=*/true);
}
void RequestSave(ObjectBase* context) {
  if (GameStateManager* manager = GetGameStateManager(context)) manager->RequestSave(true);
}
void CopyEntries(ObjectBase* context, DynamicArray<DisplayText>& out) {
  if (ProgressCatalog* catalog = CatalogOf(context)) catalog->CopyEntries(out);
}
int32_t GroupOfFlatIndex(ObjectBase* context, int32_t flatIndex) {
  ProgressCatalog* catalog = CatalogOf(context);
  return catalog ? catalog->GroupOfFlatIndex(flatIndex) : 0;
}
// Both outputs are cleared before any check, so on false they hold null and false. On true the
// asset can still be null, for an entry that carries no reference.
bool EntryAssetAtFlatIndex(ObjectBase* context, int32_t flatIndex, ObjectBase*& asset, bool& unlocked) {
  asset = nullptr;
  unlocked = false;
  ProgressCatalog* catalog = CatalogOf(context);
  if (!catalog || flatIndex < 0 || flatIndex >= catalog->TotalEntryCount()) return false;
  CatalogEntryRecord entry;
  catalog->EntryAtFlatIndex(entry, flatIndex);
  unlocked = entry.Unlocked;
  if (!entry.Asset.IsNull()) asset = ResolveLazyObjectReference(entry.Asset);
  return true;
}
// Needs both sources: the catalog does the work, and the saved record is its input.
void RefreshSavedUnlockFlags(ObjectBase* context) {
  ProgressCatalog* catalog = CatalogOf(context);
  TwoTrackProgressRecord* record = SavedProgress();
  if (catalog && record) catalog->RefreshUnlockFlags(*record);
}
bool CatalogNameAtIndex(ObjectBase* context, int32_t index, NameValue& name) {
  ProgressCatalog* catalog = CatalogOf(context);
  if (!catalog) return false;
  name = catalog->NameAtIndex(index);
  return true;
}
// Appends to out without clearing it. No space is put between label and number, so the label must
// bring its own: "Keys: " with Current 3 and Target 10 gives "Keys: 3/10".
void GroupStatusTexts(ObjectBase* context, int32_t index, DynamicArray<DisplayText>& out) {
  ProgressCatalog* catalog = CatalogOf(context);
  if (!catalog) return;
  DynamicArray<StatusLine> lines;
  catalog->BuildStatusText(lines, catalog->NameAtIndex(index));
  for (const StatusLine& line : lines) {
    WideText text = line.Label;
    text.Append(WideText::FromUtf8(std::to_string(line.Current)).View());
    // A negative target means the line has none and only the current number is shown; a target of
    // 0 still prints "/0".
    if (line.Target >= 0) {
      text.Append(u"/");
      text.Append(WideText::FromUtf8(std::to_string(line.Target)).View());
    }
    out.Add(DisplayText(text));
  }
}
}  // namespace LevelChoice

namespace LevelChoice {
// Works as TruncateSavedTrackAt does for flat index 0, apart from the item's second number.
void StartSavedTrackAtFirstEntry(ObjectBase* context) {
  ProgressCatalog* catalog = CatalogOf(context);
  TwoTrackProgressRecord* record = SavedProgress();
  if (!catalog || !record) return;
  CatalogEntryRecord entry;
  catalog->EntryAtFlatIndex(entry, 0);
  const VariantRecord* variant = catalog->FindVariantRecord(entry.RowKey, entry.RowNumber);
  if (!variant) return;
  TrackItem item;
  item.Name = variant->Key;
  item.Number = variant->Number;
  // The new game's item carries 3 as its second number.
  item.SecondNumber = 3;
  TruncateTrackItems(*record, context, item, /*drop=*/true);
}
}  // namespace LevelChoice

bool IsGlobalHubMenuRestricted() {
  const WorldHub* hub = GetGlobalWorldHub();
  return hub && hub->RestrictedMenuFlag != 0;
}

namespace LevelChoice {
// False both without save data and when the record has no current item.
bool HasSavedCurrentTrackItem() {
  TwoTrackProgressRecord* record = SavedProgress();
  return record && GetCurrentTrackItem(*record) != nullptr;
}
bool IsCatalogFlagSet(ObjectBase* context) {
  const ProgressCatalog* catalog = CatalogOf(context);
  return catalog && catalog->FlagByte != 0;
}
void ResetSavedProgress(uint8_t track) {
  if (GameSaveData* data = GetCurrentSaveData()) ResetProgressData(*data, track);
}
}  // namespace LevelChoice
