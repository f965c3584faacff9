/*
 * Keeps two selectors, a panel and a commit row in step over one flat entry index. A group change
 * becomes a flat index set on the entry selector; the entry handler then sets the matching group,
 * updates the panel and marks the commit row. The pick is stored only in the selectors, so the
 * commit, the lock test and the status texts read the current index back from the rows. Where a
 * row, screen or panel is missing, the step is skipped or works with index -1.
 */
#include "game/screens/MenuVariantD.h"

#include "game/base/NamedBindingList.h"
#include "game/central/CentralAccess.h"
#include "game/framework/FloatingItems.h"
#include "game/framework/NamedChildren.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/screens/CatalogueTexture.h"
#include "game/screens/LabelPanelWidget.h"
#include "game/screens/LevelChoiceMenu.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenVariantE.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/reflect/Describe.h"

namespace {
OptionSelector* SelectorOf(const WeakObjectPtr<OptionRow>& row) { return row.Get() ? row->Selector.Get() : nullptr; }

TunedPanelBase* PanelOf(ScreenVariantE* screen) { return screen ? screen->GetCachedPanelChild() : nullptr; }
}  // namespace

// A root menu of another class yields null, so callers test the result before using it.
ScreenVariantE* MenuVariantD::GetSourceScreen() {
  if (!SourceScreen.Get())
    if (ScreenManager* manager = GetScreenManager()) SourceScreen = CastObject<ScreenVariantE>(manager->RootMenu.Get());
  return SourceScreen.Get();
}

void MenuVariantD::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  BindNamedChild(this, CommitRow, kCommitRowName);
  BindNamedChild(this, EntryRow, kEntryRowName);
  BindNamedChild(this, GroupRow, kGroupRowName);
  BindNamedChild(this, StatusRow, kStatusRowName);
  // Dropping the kept pointer forces a fresh lookup, so a menu constructed again does not hold on
  // to an earlier root menu.
  SourceScreen = nullptr;
  GetSourceScreen();
  // On a first construct this runs before the handlers below are bound, so the initial fill does
  // not call this menu's own handlers.
  FillSelectors(true);
  static const NameValue entryChanged("OnEntryIndexChanged");
  static const NameValue groupChanged("OnGroupIndexChanged");
  static const NameValue committed("OnSelectionCommitted");
  if (OptionSelector* selector = SelectorOf(EntryRow)) {
    AddUniqueDynamicBinding(selector->IndexChangedHandlers, this, entryChanged);
    AddUniqueDynamicBinding(selector->ConfirmedHandlers, this, committed);
  }
  if (OptionSelector* selector = SelectorOf(GroupRow)) {
    AddUniqueDynamicBinding(selector->IndexChangedHandlers, this, groupChanged);
    AddUniqueDynamicBinding(selector->ConfirmedHandlers, this, committed);
  }
}

bool MenuVariantD::IsPickedEntryLocked() {
  ObjectBase* asset = nullptr;
  bool unlocked = false;
  const int32_t index = EntryRow.Get() ? EntryRow->SelectorCurrentIndex() : -1;
  // The lookup's result is tested first, so the unlocked flag counts only for an entry that was
  // found.
  return !LevelChoice::EntryAssetAtFlatIndex(this, index, asset, unlocked) || !unlocked;
}

void MenuVariantD::ShowEntryOnPanel(bool locked) {
  TunedPanelBase* panel = PanelOf(GetSourceScreen());
  if (!panel) return;
  ObjectBase* asset = nullptr;
  bool unlocked = false;
  const int32_t index = EntryRow.Get() ? EntryRow->SelectorCurrentIndex() : -1;
  LevelChoice::EntryAssetAtFlatIndex(this, index, asset, unlocked);
  TunedPanelBase::ShowItemEvent.Raise(panel, CatalogueTexture(asset, index), locked, 0);
}

void MenuVariantD::FillSelectors(bool notify) {
  ScreenVariantE* source = GetSourceScreen();
  if (OptionRow* row = EntryRow.Get()) {
    DynamicArray<DisplayText> entries;
    LevelChoice::CopyEntries(this, entries);
    // Without a source screen the current index falls back to 0.
    row->SetOptions(entries, source ? source->TrackInt : 0, notify, -1);
  }
  if (OptionRow* row = GroupRow.Get()) {
    DynamicArray<DisplayText> titles;
    const int32_t current = LevelChoice::GroupTitles(this, titles);
    row->SetOptions(titles, current, notify, -1);
  }
}

void MenuVariantD::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  if (OptionSelector* selector = SelectorOf(EntryRow)) selector->ConfirmRaisesSecondary = true;
  if (OptionSelector* selector = SelectorOf(GroupRow)) selector->ConfirmRaisesSecondary = true;
  ScreenVariantE* source = GetSourceScreen();
  // This fill does not notify, so the change handlers cannot be relied on to update the panel; the
  // lines below do it directly.
  FillSelectors(false);
  TunedPanelBase* panel = PanelOf(source);
  if (!panel) return;
  panel->SetVisibility(3);
  ShowEntryOnPanel(IsPickedEntryLocked());
  panel->PlaceNextToWidget(this, WidgetVector2{0.0f, 0.0f}, WidgetVector2{0.0f, kPanelHeightFactor}, true);
}

// The texts go in as the panel opens, the group's caption follows through the event, and the panel
// becomes the active screen last.
void MenuVariantD::OpenStatusTexts() {
  ScreenManager* manager = GetScreenManager();
  OptionRow* group = GroupRow.Get();
  if (!manager || !group) return;
  DynamicArray<DisplayText> texts;
  LevelChoice::GroupStatusTexts(this, group->SelectorCurrentIndex(), texts);
  GameWidgetBase* panel = manager->OpenLabelPanel(texts, true);
  if (!panel) return;
  LabelPanelWidget::LabelEvent.Raise(panel, group->CurrentOptionText());
  manager->SetRootMenuActiveScreen(panel);
}

void MenuVariantD::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  // Without this test a null entry would equal a row that was not found, and would trigger a
  // commit or open the texts.
  if (!entry) return;
  if (entry == CommitRow.Get()) {
    if (ScreenVariantE* source = GetSourceScreen())
      source->CommitEntryAtIndex(EntryRow.Get() ? EntryRow->SelectorCurrentIndex() : -1);
  } else if (entry == StatusRow.Get()) {
    OpenStatusTexts();
  }
}

void MenuVariantD::HideAndPrompt() {
  GameWidgetBaseTwo::HideAndPrompt();
  if (TunedPanelBase* panel = PanelOf(GetSourceScreen())) panel->SetVisibility(1);
}

void MenuVariantD::OnEntryIndexChanged(int32_t index) {
  if (OptionSelector* selector = SelectorOf(GroupRow)) selector->SetIndex(LevelChoice::GroupOfFlatIndex(this, index), false);
  const bool locked = IsPickedEntryLocked();
  ShowEntryOnPanel(locked);
  if (OptionRow* row = CommitRow.Get()) OptionRow::FireEntryStateEvent.Raise(row, locked ? 2 : 0);
}

// Passing true lets the entry selector report the change, so OnEntryIndexChanged does the panel
// and the commit row. That handler sets the group with false, which ends the exchange.
void MenuVariantD::OnGroupIndexChanged(int32_t index) {
  if (OptionSelector* selector = SelectorOf(EntryRow)) selector->SetIndex(LevelChoice::FlatIndexForGroup(this, index), true);
}

// The active row is put back to state 0 before the step, while ActiveEntry still names it.
void MenuVariantD::OnSelectionCommitted(int32_t) {
  if (OptionRow* active = ActiveEntry.Get()) OptionRow::FireEntryStateEvent.Raise(active, 0);
  StepActiveEntry(1);
}

GW_DESCRIBE_CLASS(MenuVariantD, d) {
  d.Member("CommitRow", &MenuVariantD::CommitRow)
      .Member("EntryRow", &MenuVariantD::EntryRow)
      .Member("GroupRow", &MenuVariantD::GroupRow)
      .Member("StatusRow", &MenuVariantD::StatusRow)
      .Member("SourceScreen", &MenuVariantD::SourceScreen);
  // The three handler names must match the NameValues in NumberEntriesOnConstruct, because the
  // selectors' bindings refer to them by name.
  d.Function("OnEntryIndexChanged", &MenuVariantD::OnEntryIndexChanged, {"Index"})
      .Function("OnGroupIndexChanged", &MenuVariantD::OnGroupIndexChanged, {"Index"})
      .Function("OnSelectionCommitted", &MenuVariantD::OnSelectionCommitted, {"Index"})
      .Function("ShowEntryOnPanel", &MenuVariantD::ShowEntryOnPanel, {"Locked"});
}
