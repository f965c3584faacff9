/*
 * Drives the category item screens, and also holds the menus that list saved records or pause the
 * game. A category screen connects its value row's selector to the shared data screen:
 * RefreshEntries loads the stored index into the selector, OnValueIndexChanged writes usable
 * choices back, and ApplySelectedItem acts on the current one. The completion statistics own the
 * entries, so changes made through references here are seen by the other screens. Handlers are
 * bound by name and must therefore be described under the same names.
 */
#include "game/screens/CategoryScreens.h"
#include "runtime/ui/PanelSlot.h"

#include <string_view>

#include "core/DecimalText.h"
#include "game/base/KeyedText.h"
#include "runtime/ui/TextWidget.h"

#include "game/base/NamedBindingList.h"
#include "game/central/CentralAccess.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/CompletionEntryViewer.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/MenuQuestion.h"
#include "runtime/reflect/ProcessEvent.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/framework/StyledTextWidget.h"
#include "game/screens/TuningSubComponent.h"
#include "runtime/reflect/Describe.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/WorldQueries.h"

void CategoryScreenBase::OnTreeInitialized() {
  // The base step comes first; the code after it relies on the value row and its selector, and
  // skips them when they are missing.
  GameWidgetBaseTwo::OnTreeInitialized();
  ScreenManager* manager = GetScreenManager();
  // DataScreen is set only when the root menu is a data screen. RefreshEntries looks it up again
  // and, unlike here, also clears it when there is none.
  if (auto* data = manager ? CastObject<CategoryDataScreen>(manager->RootMenu.Get()) : nullptr) DataScreen = data;
  OptionRow* row = ValueRow.Get();
  if (OptionSelector* selector = row ? row->Selector.Get() : nullptr) {
    // The binding holds a function name, not a pointer, so it must match the string in this
    // class's description. Adding it as unique keeps a repeated initialization from calling the
    // handler twice.
    AddUniqueDynamicBinding(selector->IndexChangedHandlers, this, NameValue("OnValueIndexChanged"));
    AddUniqueDynamicBinding(selector->ConfirmedHandlers, this, HandlerNameOf(u"GameWidgetBaseTwo::OnSelectorCommitted"));
    selector->ClickStepsDisabled = true;
    selector->SetArrowsVisible(2);
  }
  if (row) {
    CompletionStats* stats = GetHubCompletionStats(GetWorldHub(this));
    DynamicArray<CompletionEntry> found;
    // Only the yes or no of the search matters here; the entries it finds are dropped with the
    // local array.
    row->SetIndicatorVisible(stats && stats->FindCategoryEntries(found, Category));
  }
  // ApplySelectedItem broadcasts on this same event, so this screen hears its own updates as well
  // as those of others.
  if (manager) AddUniqueDynamicBinding(manager->ScriptEventA, this, NameValue("OnCategoryUpdated"));
}

namespace {
// The stored entry at the index, wrapped as GetCategoryEntryWrapped wraps it; null for an empty
// category or without statistics.
CompletionEntry* EntryAtWrapped(CompletionStats* stats, int32_t index, uint8_t category) {
  if (!stats) return nullptr;
  DynamicArray<CompletionEntry>& entries = stats->GetCategoryArray(category);
  if (entries.IsEmpty()) return nullptr;
  // With five entries, index 7 gives entry 2, while -1 and -3 both give the last one. The empty
  // check above keeps the remainder from dividing by zero.
  return index < 0 ? &entries.Last() : &entries[index % entries.Num()];
}
}  // namespace

void CategoryScreenBase::OnValueIndexChanged(int32_t index) {
  OptionRow* row = ValueRow.Get();
  const CompletionEntry* entry = EntryAtWrapped(GetHubCompletionStats(GetWorldHub(this)), index, Category);
  if (!row || !entry) return;
  // Set before the locked and unavailable cases return, so the indicator follows the shown entry
  // in those cases too.
  row->SetIndicatorVisible(entry->New != 0);
  const bool locked = entry->Locked != 0;
  row->SetSelectorLabel(MakeKeyedText(WideText(locked ? kLockedRowKey : kOwnedRowKey)));
  // An item that is locked or unavailable can be browsed but not selected: its value text is
  // replaced and the function returns before storing the index. The data screen thus keeps the
  // last usable choice.
  if (entry->Available == 0 || locked) {
    OptionSelector* selector = row->Selector.Get();
    if (TextWidget* value = selector ? selector->ValueTextChild.Get() : nullptr) {
      WideText text = MakeKeyedText(WideText(kNotOwnedValueKey)).GetText();
      text += std::u16string_view(kNotOwnedSeparator);
      // Appends the index as the selector reported it, counted from 0 and not wrapped.
      text += std::u16string_view(DecimalText(index));
      value->SetText(DisplayText(text));
    }
    return;
  }
  // Stored unwrapped; the readers of the slot wrap it themselves when they fetch an entry.
  if (auto* data = CastObject<CategoryDataScreen>(DataScreen.Get())) data->SelectedIndexSlot(Category) = index;
}

void CategoryScreenBase::OnCategoryUpdated(int32_t category) {
  // Updates of the records category leave the row's indicator alone; an update of another category
  // hides it.
  if (category == kRecordsCategory) return;
  if (OptionRow* row = ValueRow.Get()) row->SetIndicatorVisible(false);
}

void CategoryScreenBase::HideAndPrompt() {
  GameWidgetBaseTwo::HideAndPrompt();
  // The viewer belongs to the data screen and is shown again by the next RefreshEntries, so it is
  // collapsed here and not removed.
  if (auto* data = CastObject<CategoryDataScreen>(DataScreen.Get()))
    if (CompletionEntryViewer* viewer = data->GetListWidget()) viewer->SetVisibility(WidgetVisibility_Collapsed);
}

void CategoryScreenSix::RefreshEntries() {
  CategoryScreenBase::RefreshEntries();
  OptionRow* row = ValueRow.Get();
  // Applied after the base refresh, which has by then filled the selector with its options and
  // index.
  if (OptionSelector* selector = row ? row->Selector.Get() : nullptr) selector->ApplyDisplayMode(1);
}

void CategoryScreenBase::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  ModeFlag = 1;
  ScreenManager* manager = GetScreenManager();
  auto* data = manager ? CastObject<CategoryDataScreen>(manager->RootMenu.Get()) : nullptr;
  DataScreen = data;
  CompletionEntryViewer* viewer = data ? data->GetListWidget() : nullptr;
  // The viewer is shared by the category screens, so it has to be told whose items it shows at
  // each refresh.
  if (viewer) viewer->Category = Category;
  OptionRow* row = ValueRow.Get();
  OptionSelector* selector = row ? row->Selector.Get() : nullptr;
  CompletionStats* stats = GetHubCompletionStats(GetWorldHub(this));
  // Without the data screen there is no stored index to show.
  if (data && selector && stats) {
    const int32_t stored = data->SelectedIndexSlot(Category);
    DynamicArray<DisplayText> options;
    // The options go in before the index is set, since an index has meaning only against the list
    // it points into.
    selector->SetOptions(stats->ListCategoryEntries(options, Category), stored, true, -1);
    selector->SetIndex(stored, true);
    if (viewer) {
      viewer->SetVisibility(WidgetVisibility_Shown);
      // Attached once the selector holds its options and index, so the viewer does not start from
      // the previous contents.
      viewer->AttachSelector(Category, selector);
    }
    // The emptiness check comes first, so the wrapped read is made only when there is a stored
    // entry to look at.
    const bool hasEntries = stats->GetCategoryArray(Category).Num() > 0;
    row->SetIndicatorVisible(hasEntries && stats->GetCategoryEntryWrapped(stored, Category).New != 0);
  }
  PlaceEntryList();
}

void CategoryScreenBase::ApplySelectedItem() {
  OptionRow* row = ValueRow.Get();
  OptionSelector* selector = row ? row->Selector.Get() : nullptr;
  CompletionStats* stats = GetHubCompletionStats(GetWorldHub(this));
  if (!row || !selector || !stats) return;
  DynamicArray<CompletionEntry>& entries = stats->GetCategoryArray(Category);
  if (entries.IsEmpty()) return;
  const int32_t index = selector->GetIndex();
  // A reference into the statistics, wrapped as in EntryAtWrapped, so the update further down
  // changes the stored entry itself.
  CompletionEntry& entry = index < 0 ? entries.Last() : entries[index % entries.Num()];
  if (entry.Locked != 0) {
    // The reaction to a locked item is called by name, and the return keeps the item from becoming
    // active or having its new mark handled.
    CallFunctionByName(this, NameValue(kLockedItemFunction));
    return;
  }
  auto* data = CastObject<CategoryDataScreen>(DataScreen.Get());
  if (CompletionEntryViewer* list = data ? data->GetListWidget() : nullptr) {
    // The list becomes the active child before the event is raised, so a handler that asks for the
    // active child already finds it.
    data->ActiveChild = list;
    CompletionEntryViewer::ContentChangedEvent.Raise(list);
  }
  if (entry.New != 0) {
    GameStateManager* state = GetGameStateManager(this);
    stats->UpdateStatsEntry(entry, state ? state->GetSaveData() : nullptr);
    if (ScreenManager* manager = GetScreenManager()) {
      // A local int32_t, because the broadcast takes the parameter by address and
      // OnCategoryUpdated expects that type.
      int32_t category = Category;
      BroadcastNamedBindings(manager->ScriptEventA, &category);
    }
  }
  // Read again after the update and the broadcast. The broadcast also reaches this screen's
  // OnCategoryUpdated, which may have hidden the indicator, so the entry's own state has the last
  // word.
  row->SetIndicatorVisible(entry.New != 0);
}

void CategoryScreenBase::PlaceEntryList() {
  // The data screen's entry list sits beside the value row, just above this screen's position.
  auto* own = CastObject<FreePlacementSlot>(GetSlot());
  auto* data = CastObject<CategoryDataScreen>(DataScreen.Get());
  OptionRow* row = ValueRow.Get();
  Widget* list = data && row ? data->GetEntryList() : nullptr;
  auto* listSlot = list ? CastObject<FreePlacementSlot>(list->GetSlot()) : nullptr;
  // Positions exist only in free placement slots, so if this screen or the list sits in another
  // kind of slot the list stays where it is.
  if (!own || !listSlot) return;
  const WidgetVector2 at = own->GetPosition();
  // The horizontal place depends on the row's width alone, the vertical one on this screen's Y
  // minus a share of the list's height. With Y at 300, a list 100 high and a factor of 1, the list
  // would start at 200.
  listSlot->SetPosition(WidgetVector2{row->GetDesiredSize().X * kEntryListRowFactor,
                                      at.Y - list->GetDesiredSize().Y * kEntryListHeightFactor});
}

GW_DESCRIBE_CLASS(CategoryScreenBase, d) {
  d.Member("ValueRow", &CategoryScreenBase::ValueRow).Member("Category", &CategoryScreenBase::Category);
  d.Member("DataScreen", &CategoryScreenBase::DataScreen).Member("ModeByte", &CategoryScreenBase::ModeByte);
  d.Member("ModeFlag", &CategoryScreenBase::ModeFlag);
  // The function names below are what bindings and calls by name look up. Changing a string here
  // without changing it in OnTreeInitialized would cut the handler off.
  d.Function("ApplySelectedItem", &CategoryScreenBase::ApplySelectedItem);
  d.Function("OnPurchaseConfirmed", &CategoryScreenBase::OnPurchaseConfirmed);
  d.Function("OnPurchaseDeclined", &CategoryScreenBase::OnPurchaseDeclined);
  d.Function("OnValueIndexChanged", &CategoryScreenBase::OnValueIndexChanged, {"Index"});
  d.Function("OnCategoryUpdated", &CategoryScreenBase::OnCategoryUpdated, {"Category"});
}
// A screen described without members of its own adds nothing to what the base describes; the cast
// to void only marks the parameter as used.
GW_DESCRIBE_CLASS(CategoryScreenZero, d) { (void)d; }
GW_DESCRIBE_CLASS(CategoryScreenOne, d) { d.Member("LinkedObject", &CategoryScreenOne::LinkedObject); }
GW_DESCRIBE_CLASS(CategoryScreenTwo, d) { (void)d; }
GW_DESCRIBE_CLASS(CategoryScreenThree, d) { (void)d; }
GW_DESCRIBE_CLASS(CategoryScreenFour, d) { (void)d; }
GW_DESCRIBE_CLASS(CategoryScreenFive, d) { (void)d; }
CompanionWidget* CategoryScreenSix::GetOrCreateCompanionWidget() {
  if (CompanionWidget* companion = Companion.Get()) return companion;
  // An unset class or one that is not a companion widget becomes null, so nothing is created and
  // the caller gets null. As nothing is kept in that case, the next call tries again.
  ClassRecord* cls = CompanionClass && ClassDerivesFrom(CompanionClass, CompanionWidget::StaticClass()) ? CompanionClass : nullptr;
  Companion = cls ? CastObject<CompanionWidget>(CreateWidgetInOwnersWorld(cls, this)) : nullptr;
  // The parent is set once, at creation; later calls return the kept widget at the top.
  if (CompanionWidget* companion = Companion.Get()) companion->ParentWidget = this;
  return Companion.Get();
}

GW_DESCRIBE_CLASS(CompanionWidget, d) { d.Event(CompanionWidget::NamedEvent); }
GW_DESCRIBE_CLASS(CategoryScreenSix, d) {
  d.Member("CompanionClass", &CategoryScreenSix::CompanionClass);
  d.Function("GetOrCreateCompanionWidget", &CategoryScreenSix::GetOrCreateCompanionWidget);
  d.Function("TravelAnswer", &CategoryScreenSix::TravelAnswer);
}

void CategoryScreenSix::ApplySelectedItem() {
  // In menu mode the item is applied and the companion widget shown for it; in play the same
  // choice asks the travel question instead.
  if (IsContextOwnerInMenuMode(this)) {
    CategoryScreenBase::ApplySelectedItem();
    OptionRow* row = ValueRow.Get();
    OptionSelector* selector = row ? row->Selector.Get() : nullptr;
    CompletionStats* stats = GetHubCompletionStats(GetWorldHub(this));
    // The base step reports nothing back, so its conditions are checked again here before the
    // entry is read.
    if (!selector || !stats || stats->GetCategoryArray(Category).IsEmpty()) return;
    // Copied after the base step, so it holds whatever that step changed.
    const CompletionEntry entry = stats->GetCategoryEntryWrapped(selector->GetIndex(), Category);
    if (entry.Locked != 0 || entry.Available == 0) return;
    CompanionWidget* companion = GetOrCreateCompanionWidget();
    if (!companion) return;
    if (!companion->TestStateB()) companion->AddToScreen(kCompanionZOrder);
    // Replaces the list, which the base step had just made the active child.
    if (auto* data = CastObject<CategoryDataScreen>(DataScreen.Get())) data->ActiveChild = companion;
    companion->Show();
    CompanionWidget::NamedEvent.Raise(companion, NameValue(kCompanionEventName), 0);
    return;
  }
  // No member function is given for the second answer. A bare nullptr has no member function type,
  // so the cast supplies one.
  AskThroughMessageScreen(this, this, &CategoryScreenSix::TravelAnswer, static_cast<void (CategoryScreenSix::*)()>(nullptr),
                          kTravelQuestionKey);
}

void CategoryScreenSix::TravelAnswer() {
  NameValue level;
  // The level name is fetched when the answer arrives, not when the question is asked.
  GetScreenManagerFixedName(level, this);
  TravelToLevelNamed(this, level, true);
}
Panel* ChildClassMenu::InnerPanel() const {
  Widget* child = ChildWidget.Get();
  // Two layouts are accepted: a user widget gives its root if that is a panel, and a plain panel
  // gives its first child if that is one. Anything else, including no child widget, gives null.
  if (auto* user = CastObject<UserWidget>(child)) return CastObject<Panel>(user->GetRootWidget());
  auto* panel = CastObject<Panel>(child);
  return panel && panel->GetChildCount() > 0 ? CastObject<Panel>(panel->GetChildAt(0)) : nullptr;
}

void ChildClassMenu::FillEntries(const DynamicArray<DynamicArray<EntryTextData>>& lists) {
  Panel* panel = InnerPanel();
  if (!panel) return;
  // Cleared before filling, so showing the menu twice does not list the entries twice. Without a
  // panel the function has already returned.
  panel->ClearChildren();
  for (const DynamicArray<EntryTextData>& list : lists) {
    for (const EntryTextData& record : list) {
      // Loaded when the first record needs it and then kept, so empty lists load nothing and a
      // class set beforehand is used as it is.
      if (!EntryWidgetClass) EntryWidgetClass = LoadClassByPath(WideText(kEntryClassPath), StyledTextWidget::StaticClass());
      auto* entry = CastObject<StyledTextWidget>(CreateWidgetOfClass(EntryWidgetClass, 0, this, GetOwningPlayer()));
      // A record whose widget could not be created is left out, and the ones after it still get
      // their turn.
      if (!entry) continue;
      entry->SetEntryData(record);
      panel->AddChild(entry);
    }
  }
}

namespace {
// The saved progress's nested record lists as entry texts: each record gives its text, the entry
// keeping its default colour, placement and size (the records carry no more).
DynamicArray<DynamicArray<EntryTextData>> SavedEntryLists() {
  DynamicArray<DynamicArray<EntryTextData>> lists;
  GameSaveData* save = GetCurrentSaveData();
  const TwoTrackProgressRecord* progress = save ? GetTwoTrackProgress(*save) : nullptr;
  if (!progress) return lists;
  // One list comes out for each saved list, in the same order and even when it is empty.
  // FillEntries then runs them together into a single column of children, so lists of 2 and 3
  // records give 5 entries.
  for (const DynamicArray<TrackNestedRecord>& records : progress->NestedRecords) {
    DynamicArray<EntryTextData> list;
    for (const TrackNestedRecord& record : records) {
      EntryTextData entry;
      entry.Text = record.Text;
      list.Add(entry);
    }
    lists.Add(list);
  }
  return lists;
}
}  // namespace

void ChildClassMenu::OnShown() {
  GameWidgetBaseTwo::OnShown();
  ScreenManager* manager = GetScreenManager();
  // Must be set before FillEntries, which finds its panel through this widget. It is taken anew at
  // each showing, because the active screen may have changed.
  ChildWidget = manager ? manager->GetRootMenuActiveScreen() : nullptr;
  FillEntries(SavedEntryLists());
  // Shown after filling, so the child comes up with its entries in place.
  if (auto* child = CastObject<GameWidgetBase>(ChildWidget.Get())) child->Show();
}

GW_DESCRIBE_CLASS(ChildClassMenu, d) {
  d.Member("ChildWidget", &ChildClassMenu::ChildWidget).Member("EntryWidgetClass", &ChildClassMenu::EntryWidgetClass);
}
void MenuWidgetIntermediate::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  ScreenManager* manager = GetScreenManager();
  if (manager && manager->RootMenu.Get()) manager->SetRootMenuActiveScreen(this);
  // On either of the two maps the menu still becomes the active screen, but the overlay, the pause
  // and the input mode are left untouched.
  if (IsCurrentMapOneOfTwo(this)) return;
  if (manager) manager->ShowPlayerOverlay();
  // Keeps whether the pause request succeeded, so the flag is 0 when the game could not be paused.
  PausedByMenu = SetGamePaused(this, true) ? 1 : 0;
  if (auto* control = CastObject<PlayerControl>(GetOwningPlayer())) control->SetInputMode(InputModeRecord::UIOnly());
}

GW_DESCRIBE_CLASS(MenuWidgetIntermediate, d) {
  d.Member("MenuMode", &MenuWidgetIntermediate::MenuMode).Member("PausedByMenu", &MenuWidgetIntermediate::PausedByMenu);
}
GW_DESCRIBE_CLASS(ModeSixMenu, d) { (void)d; }
// The quoted names are plain strings: renaming a field does not rename it for code that looks it
// up by name.
GW_DESCRIBE_CLASS(TuningSubComponent, d) {
  d.Member("TuningObject", &TuningSubComponent::TuningObject).Member("TuningFloatA", &TuningSubComponent::TuningFloatA);
  d.Member("TuningFloatB", &TuningSubComponent::TuningFloatB).Member("TuningCount", &TuningSubComponent::TuningCount);
  d.Member("TuningAsset", &TuningSubComponent::TuningAsset).Member("TuningSwitch", &TuningSubComponent::TuningSwitch);
  d.Member("TuningFloatC", &TuningSubComponent::TuningFloatC).Member("TuningFloatD", &TuningSubComponent::TuningFloatD);
}
