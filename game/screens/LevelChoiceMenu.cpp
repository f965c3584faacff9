#include "game/screens/LevelChoiceMenu.h"
#include "game/framework/NamedChildren.h"

#include "game/central/CentralAccess.h"
#include "game/framework/OptionRow.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"

void LevelChoiceMenu::CommitAndSave(NameValue key) {
  if (ScreenManager* manager = GetScreenManager()) manager->CommitPendingSelection(key);
  LevelChoice::RequestSave(this);
}

void LevelChoiceMenu::ClearTravelFlag() {
  if (ScreenManager* manager = GetScreenManager()) manager->TravelPending = 0;
}

void LevelChoiceMenu::CommitSavedVariant() {
  TrackValue = LevelChoice::GetSavedTrackInt();
  NameValue key;
  if (!LevelChoice::CurrentVariantKey(this, key) || LevelChoice::IsListedKey(this, key)) return;
  ClearTravelFlag();
  CommitAndSave(key);
}

void LevelChoiceMenu::CommitSavedTrackEntry() {
  NameValue key;
  bool hasVariant = false;
  // An index outside the entries has no key to commit; the track still changes and is saved.
  if (LevelChoice::EntryAtFlatIndex(this, LevelChoice::GetSavedTrackInt(), key, hasVariant)) {
    if (ScreenManager* manager = GetScreenManager()) manager->CommitPendingSelection(key);
  }
  LevelChoice::SelectSavedTrack(1);
  LevelChoice::RequestSave(this);
}

void LevelChoice::CommitEntryAtIndex(GameWidgetBase* owner, int32_t flatIndex) {
  if (!owner) return;
  NameValue key;
  bool hasVariant = false;
  const bool found = EntryAtFlatIndex(owner, flatIndex, key, hasVariant);
  ScreenManager* manager = owner->GetScreenManager();
  if (manager) manager->TravelPending = 0;
  if (!found || !hasVariant || IsListedKey(owner, key)) return;
  SetSavedTrackInt(flatIndex);
  TruncateSavedTrackAt(owner, flatIndex);
  if (manager) manager->CommitPendingSelection(key);
  RequestSave(owner);
}

void LevelChoiceMenu::CommitEntryAtIndex(int32_t flatIndex) { LevelChoice::CommitEntryAtIndex(this, flatIndex); }

void LevelChoiceMenu::CommitGroupStart(int32_t groupIndex) {
  const int32_t first = LevelChoice::FlatIndexForGroup(this, groupIndex);
  NameValue key;
  bool hasVariant = false;
  const bool found = LevelChoice::EntryAtFlatIndex(this, first, key, hasVariant);
  LevelChoice::SelectSavedTrack(1);
  if (!found) return;
  const int32_t index = LevelChoice::FlatIndexOfEntryAt(this, first);
  LevelChoice::SetSavedTrackInt(index);
  LevelChoice::TruncateSavedTrackAt(this, index);
  CommitAndSave(key);
}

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
