/*
 * Turns a choice in the progress catalogue into a pending level of the screen manager plus a save
 * request. The work is done by free functions that take the owning widget, and the menu's members
 * forward to them with the menu as owner. Each one first resolves a key, then brings the saved
 * track up to date where its choice changes it, and hands the key over before asking for the save,
 * so the request comes after the changes it should cover.
 */
#include "game/screens/LevelChoiceMenu.h"
#include "game/framework/NamedChildren.h"

#include "game/central/CentralAccess.h"
#include "game/framework/OptionRow.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"

namespace {
// Without a screen manager the key is dropped, but the save is still requested.
void CommitAndSave(GameWidgetBase* owner, NameValue key) {
  if (ScreenManager* manager = owner->GetScreenManager()) manager->CommitPendingSelection(key);
  LevelChoice::RequestSave(owner);
}
}  // namespace

void LevelChoice::CommitSavedVariant(GameWidgetBase* owner, int32_t& trackValue) {
  // Written before any check, so the caller gets the saved value even when nothing is committed.
  trackValue = GetSavedTrackInt();
  NameValue key;
  if (!owner || !CurrentVariantKey(owner, key) || IsListedKey(owner, key)) return;
  if (ScreenManager* manager = owner->GetScreenManager()) manager->TravelPending = 0;
  CommitAndSave(owner, key);
}

void LevelChoice::CommitSavedTrackEntry(GameWidgetBase* owner) {
  if (!owner) return;
  NameValue key;
  bool hasVariant = false;
  // An index outside the entries has no key to commit; the track still changes and is saved.
  if (EntryAtFlatIndex(owner, GetSavedTrackInt(), key, hasVariant)) {
    if (ScreenManager* manager = owner->GetScreenManager()) manager->CommitPendingSelection(key);
  }
  // The switch comes after the look-up above, which therefore uses the index as it was read before
  // the track changed.
  SelectSavedTrack(1);
  RequestSave(owner);
}

void LevelChoice::CommitGroupStart(GameWidgetBase* owner, int32_t groupIndex) {
  if (!owner) return;
  const int32_t first = FlatIndexForGroup(owner, groupIndex);
  NameValue key;
  bool hasVariant = false;
  const bool found = EntryAtFlatIndex(owner, first, key, hasVariant);
  // The first track is selected even when the group has no entry; only the index, the truncation
  // and the commit depend on the look-up.
  SelectSavedTrack(1);
  if (!found) return;
  const int32_t index = FlatIndexOfEntryAt(owner, first);
  SetSavedTrackInt(index);
  TruncateSavedTrackAt(owner, index);
  CommitAndSave(owner, key);
}

void LevelChoiceMenu::CommitSavedVariant() { LevelChoice::CommitSavedVariant(this, TrackValue); }

void LevelChoiceMenu::CommitSavedTrackEntry() { LevelChoice::CommitSavedTrackEntry(this); }

void LevelChoice::CommitEntryAtIndex(GameWidgetBase* owner, int32_t flatIndex) {
  if (!owner) return;
  NameValue key;
  bool hasVariant = false;
  const bool found = EntryAtFlatIndex(owner, flatIndex, key, hasVariant);
  ScreenManager* manager = owner->GetScreenManager();
  if (manager) manager->TravelPending = 0;
  if (!found || !hasVariant || IsListedKey(owner, key)) return;
  // From here the choice is accepted: index and truncation are written first, and both happen even
  // if there is no manager to take the key.
  SetSavedTrackInt(flatIndex);
  TruncateSavedTrackAt(owner, flatIndex);
  if (manager) manager->CommitPendingSelection(key);
  RequestSave(owner);
}

void LevelChoiceMenu::CommitEntryAtIndex(int32_t flatIndex) { LevelChoice::CommitEntryAtIndex(this, flatIndex); }

void LevelChoiceMenu::CommitGroupStart(int32_t groupIndex) { LevelChoice::CommitGroupStart(this, groupIndex); }

void LevelChoiceMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  BindNamedChild(this, GroupRow, kGroupRowName);
  BindNamedChild(this, ContinueRow, kContinueRowName);
}

void LevelChoiceMenu::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  if (OptionRow* row = GroupRow.Get()) {
    DynamicArray<DisplayText> titles;
    const int32_t current = LevelChoice::GroupTitles(this, titles);
    row->SetOptions(titles, current, false, -1);
  }
}

void LevelChoiceMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  // This check must stay ahead of the comparisons: an expired row also gives null, so a null entry
  // would match it and be dereferenced.
  if (!entry) return;
  if (entry == GroupRow.Get()) CommitGroupStart(entry->SelectorCurrentIndex());
  else if (entry == ContinueRow.Get()) CommitSavedTrackEntry();
}

GW_DESCRIBE_CLASS(LevelChoiceMenu, d) {
  d.Member("TrackValue", &LevelChoiceMenu::TrackValue)
      .Function("CommitSavedVariant", &LevelChoiceMenu::CommitSavedVariant)
      .Function("CommitSavedTrackEntry", &LevelChoiceMenu::CommitSavedTrackEntry)
      .Function("CommitEntryAtIndex", &LevelChoiceMenu::CommitEntryAtIndex, {"FlatIndex"})
      .Function("CommitGroupStart", &LevelChoiceMenu::CommitGroupStart, {"GroupIndex"});
}
