/*
 * Turns picked menu rows into changes to the saved track, and keeps the rows, the group panel and
 * the record viewer in step with the saved state. In the menus, NumberEntriesOnConstruct binds
 * child widgets and handlers first, RefreshEntries brings them up to date, and SetActiveEntry acts
 * on a picked row. The menus keep no track state of their own: they find the root screen through
 * the screen manager and work through its commit methods and LevelChoice. Child widgets are held
 * weakly and tested before use, so a layout without one loses just the part that needs it.
 */
#include "game/screens/TrackMenus.h"

#include "game/base/NamedBindingList.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/framework/FloatingItems.h"
#include "game/framework/NamedChildren.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/library/GameScriptLibrary.h"
#include "game/framework/SmallActions.h"
#include "game/screens/CatalogueTexture.h"
#include "game/screens/CompletionEntryViewer.h"
#include "game/screens/LevelChoiceMenu.h"
#include "game/screens/MenuQuestion.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenVariantE.h"
#include "game/state/GameStateManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/TextureAsset.h"

namespace {
// These are the values FireEntryStateEvent is raised with; OnFirstRowIndexChanged also compares
// OptionRow::State with kDisabled.
constexpr int32_t kEnabled = 0;
constexpr int32_t kDisabled = 2;

// A row that was not found or is gone is passed over, so callers need no test of their own.
void SetRowState(const WeakObjectPtr<OptionRow>& row, int32_t state) {
  if (OptionRow* live = row.Get()) OptionRow::FireEntryStateEvent.Raise(live, state);
}

// Null means either no manager or a root menu of another class. TrackStartMenu relies on this to
// tell which screen it sits on.
template <class T>
T* RootMenuAs(GameWidgetBase* widget) {
  ScreenManager* manager = widget->GetScreenManager();
  return manager ? CastObject<T>(manager->RootMenu.Get()) : nullptr;
}

// Without the test on entry, a null entry would equal a missing row, and an empty selection would
// count as picking it.
bool Matches(OptionRow* entry, const WeakObjectPtr<OptionRow>& row) { return entry && entry == row.Get(); }
}  // namespace

// --- ScreenVariantN

void ScreenVariantN::BaseInitialize() {
  ScreenBase::BaseInitialize();
  BindNamedChild(this, Panel, kPanelName);
}

TunedPanelBase* ScreenVariantN::GetCachedPanelChild() { return CachedNamedChild(this, Panel, kPanelName); }

void ScreenVariantN::OnShown() {
  ScreenBase::OnShown();
  LevelChoice::SelectSavedTrack(1);
  LevelChoice::RefreshSavedUnlockFlags(this);
}

// Runs straight from TrackEntryMenu when there is no saved track item, or as the answer to its
// question when there is one. The save is requested last, after the changes made here.
void ScreenVariantN::StartTrackAnswer() {
  LevelChoice::ResetSavedProgress(1);
  LevelChoice::SelectSavedTrack(1);
  NameValue key;
  bool hasVariant = false;
  const bool found = LevelChoice::EntryAtFlatIndex(this, 0, key, hasVariant);
  LevelChoice::SetSavedTrackInt(0);
  LevelChoice::TruncateSavedTrackAt(this, 0);
  // An empty catalogue has no first entry to commit; the reset track is saved all the same.
  if (found)
    if (ScreenManager* manager = GetScreenManager()) manager->CommitPendingSelection(key);
  LevelChoice::RequestSave(this);
}

void ScreenVariantN::CommitGroupStart(int32_t groupIndex) { LevelChoice::CommitGroupStart(this, groupIndex); }

void ScreenVariantN::CommitSavedTrackEntry() { LevelChoice::CommitSavedTrackEntry(this); }

// --- ScreenVariantI

void ScreenVariantI::NavigateBack() {
  ScreenBase::NavigateBack();
  ShowScreenMessage(kBackMessageColour, WideText(std::u16string_view(GetName().ToString())));
}

// --- TrackStartMenu

void TrackStartMenu::RefreshProgressRows() {
  // This row is enabled here but not disabled: NumberEntriesOnConstruct disables it beforehand,
  // and once enabled it stays so through later refreshes, even if the condition no longer holds.
  if (LevelChoice::IsCatalogFlagSet(this) || GameScriptLibrary::GetProgressCounterOf(this) > 0)
    SetRowState(Rows[2], kEnabled);
  if (OptionRow* last = Rows[4].Get()) {
    // Either byte is enough. Unlike the row above, this one is set both ways on each call, with
    // state and visibility changed together.
    const bool reached = GameScriptLibrary::HasProgressByteOf(this, 2) || GameScriptLibrary::HasProgressByteOf(this, 0);
    OptionRow::FireEntryStateEvent.Raise(last, reached ? kEnabled : kDisabled);
    last->SetVisibility(reached ? WidgetVisibility_Shown : WidgetVisibility_Collapsed);
  }
}

void TrackStartMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  // Binding comes first, because SetRowState passes over rows that are not bound yet.
  for (int i = 0; i < 5; ++i) BindNamedChild(this, Rows[i], kRowNames[i]);
  SetRowState(Rows[2], kDisabled);
  RefreshProgressRows();
  // With a saved track item the fourth row and the first row's colour are left as they are; the
  // code after the return handles a track without one.
  if (LevelChoice::HasSavedCurrentTrackItem()) {
    SetRowState(Rows[1], kEnabled);
    return;
  }
  for (const int i : {3, 1}) {
    SetRowState(Rows[i], kDisabled);
    if (OptionRow* row = Rows[i].Get()) row->SetVisibility(WidgetVisibility_Collapsed);
  }
  if (OptionRow* first = Rows[0].Get()) first->SetColour(kNoItemColour);
}

void TrackStartMenu::RefreshEntries() {
  // Done before the base refresh, so that it already finds the current row states.
  RefreshProgressRows();
  GameWidgetBaseTwo::RefreshEntries();
}

// What the first row does depends on the root: ScreenVariantE starts afresh or asks,
// ScreenVariantI navigates to the parent's class, and another root gives no action. The second and
// fifth rows need ScreenVariantE; the third and fourth get the base handling alone.
void TrackStartMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  if (!entry) return;
  ScreenVariantE* root = RootMenuAs<ScreenVariantE>(this);
  if (Matches(entry, Rows[0])) {
    if (root) {
      // Without a saved track item there is nothing to ask about, so the start happens at once.
      // Otherwise the two answers are handed over as callbacks and this call changes no track
      // itself.
      if (!LevelChoice::HasSavedCurrentTrackItem())
        root->StartFresh(1);
      else
        AskThroughMessageScreen<ScreenVariantE>(this, root, &ScreenVariantE::StartFreshAnswer,
                                                &ScreenVariantE::RaiseSecondAnswer, kStartQuestion);
      return;
    }
    ScreenManager* manager = GetScreenManager();
    GameWidgetBase* parent = ParentWidget.Get();
    // All three are checked before the first change, so the navigation is not left half done.
    if (!manager || !parent || !RootMenuAs<ScreenVariantI>(this)) return;
    manager->NavigateTo(parent->GetClass());
    // Cleared after NavigateTo, so that a widget the navigation may have put there does not stay
    // current.
    manager->CurrentWidget = nullptr;
    manager->SetRootMenuActiveScreen(nullptr);
  } else if (Matches(entry, Rows[1])) {
    if (root) LevelChoice::CommitSavedVariant(root, root->TrackInt);
  } else if (Matches(entry, Rows[4])) {
    if (root) root->CommitFirstEntry();
  }
}

// --- GroupStartMenu

ScreenVariantN* GroupStartMenu::GetRootScreen() { return RootMenuAs<ScreenVariantN>(this); }

void GroupStartMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  BindNamedChild(this, StartRow, kStartRowName);
  BindNamedChild(this, GroupRow, kGroupRowName);
  OptionRow* row = GroupRow.Get();
  if (!row) return;
  DynamicArray<DisplayText> titles;
  const int32_t current = LevelChoice::GroupTitles(this, titles);
  row->SetOptions(titles, current, true, -1);
  if (OptionSelector* selector = row->Selector.Get()) {
    // The handler is found by name, so this string has to match the one given to Function in
    // GW_DESCRIBE_CLASS below. The unique add keeps a repeated construction from binding it twice.
    AddUniqueDynamicBinding(selector->IndexChangedHandlers, this, NameValue("OnGroupIndexChanged"));
    AddUniqueDynamicBinding(selector->ConfirmedHandlers, this, HandlerNameOf(u"GameWidgetBaseTwo::OnSelectorCommitted"));
  }
}

// Serves both the refresh and index changes. Without a group row it shows group 0. Asset and
// unlocked start as null and false, so a lookup that fills in neither gives the panel a locked
// item.
void GroupStartMenu::ShowGroupOnPanel(TunedPanelBase* panel) {
  if (!panel) return;
  const int32_t group = GroupRow.Get() ? GroupRow->SelectorCurrentIndex() : 0;
  ObjectBase* asset = nullptr;
  bool unlocked = false;
  const int32_t flatIndex = LevelChoice::FlatIndexForGroup(this, group);
  LevelChoice::EntryAssetAtFlatIndex(this, flatIndex, asset, unlocked);
  TunedPanelBase::ShowItemEvent.Raise(panel, CatalogueTexture(asset, flatIndex), !unlocked, 0);
}

void GroupStartMenu::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  // The row is filled before the panel is shown, because ShowGroupOnPanel reads the group from the
  // row's selector. GroupTitles also returns the index to select, so a refresh puts the row back
  // on that group.
  if (OptionRow* row = GroupRow.Get()) {
    if (OptionSelector* selector = row->Selector.Get()) selector->ConfirmRaisesSecondary = true;
    DynamicArray<DisplayText> titles;
    const int32_t current = LevelChoice::GroupTitles(this, titles);
    row->SetOptions(titles, current, false, -1);
  }
  ScreenVariantN* root = GetRootScreen();
  TunedPanelBase* panel = root ? root->GetCachedPanelChild() : nullptr;
  if (!panel) return;
  // The panel is drawn but takes no pointer input, so it cannot catch clicks meant for widgets
  // beneath it.
  panel->SetVisibility(WidgetVisibility_HitTestInvisible);
  ShowGroupOnPanel(panel);
  panel->PlaceNextToWidget(this, WidgetVector2{0.0f, 0.0f}, WidgetVector2{0.0f, kPanelHeightFactor}, true);
}

void GroupStartMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  if (!Matches(entry, StartRow)) return;
  // A missing group row is passed on as -1 here, whereas the panel falls back to group 0.
  if (ScreenVariantN* root = GetRootScreen()) root->CommitGroupStart(GroupRow.Get() ? GroupRow->SelectorCurrentIndex() : -1);
}

void GroupStartMenu::HideAndPrompt() {
  GameWidgetBaseTwo::HideAndPrompt();
  ScreenVariantN* root = GetRootScreen();
  // The panel is a child of the root screen and not of this menu, so it has to be collapsed
  // separately.
  if (TunedPanelBase* panel = root ? root->GetCachedPanelChild() : nullptr) panel->SetVisibility(WidgetVisibility_Collapsed);
}

// The index argument is not needed, as ShowGroupOnPanel reads the current one from the selector.
// It also accepts the null panel that results from a missing root.
void GroupStartMenu::OnGroupIndexChanged(int32_t) {
  ScreenVariantN* root = GetRootScreen();
  ShowGroupOnPanel(root ? root->GetCachedPanelChild() : nullptr);
}

// --- TrackEntryMenu

bool TrackEntryMenu::QueryToolkitState(int32_t) const { return IsVisible(); }

void TrackEntryMenu::ShowNumberDisplay() {
  if (ValueDisplayWidget* display = NumberDisplay.Get())
    display->SetVisibility(QueryToolkitState(0) ? WidgetVisibility_Collapsed : WidgetVisibility_Shown);
}

void TrackEntryMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  for (int i = 0; i < 3; ++i) BindNamedChild(this, Rows[i], kRowNames[i]);
  BindNamedChild(this, NumberDisplay, kNumberDisplayName);
  // Has to follow the binding above, since it does nothing while NumberDisplay is empty.
  ShowNumberDisplay();
}

void TrackEntryMenu::RefreshEntries() {
  ShowNumberDisplay();
  // Row states are settled before the base refresh and the first row's colour after it, so a
  // colour the base may set does not replace this one.
  const int32_t state = LevelChoice::HasSavedCurrentTrackItem() ? kEnabled : kDisabled;
  SetRowState(Rows[1], state);
  SetRowState(Rows[2], state);
  GameWidgetBaseTwo::RefreshEntries();
  if (OptionRow* first = Rows[0].Get()) first->SetColour(QueryToolkitState(0) ? kReadyColour : kNotReadyColour);
}

void TrackEntryMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  ScreenVariantN* root = entry ? RootMenuAs<ScreenVariantN>(this) : nullptr;
  if (!root) return;
  if (Matches(entry, Rows[0])) {
    // The colour from RefreshEntries merely shows the state; this test is what stops a start.
    if (!QueryToolkitState(0)) return;
    // StartTrackAnswer is called at once or handed over as the answer to the question. The null in
    // the second answer's place means no callback is given for it.
    if (!LevelChoice::HasSavedCurrentTrackItem())
      root->StartTrackAnswer();
    else
      AskThroughMessageScreen<ScreenVariantN>(this, root, &ScreenVariantN::StartTrackAnswer, nullptr, kNewTrackQuestion);
  } else if (Matches(entry, Rows[1])) {
    root->CommitSavedTrackEntry();
  }
}

// --- MenuVariantO

namespace {
// The pointer leads into the stats' own array, so callers work on the stored record; do not keep
// it past a change to that array. It is null without stats or without records.
CompletionEntry* RecordAt(ObjectBase* context, int32_t index) {
  CompletionStats* stats = GetHubCompletionStats(GetWorldHub(context));
  if (!stats) return nullptr;
  DynamicArray<CompletionEntry>& entries = stats->GetCategoryArray(MenuVariantO::kCategory);
  const int32_t count = entries.Num();
  if (count == 0) return nullptr;
  // Wraps the index at both ends. In C++ the remainder takes the sign of the dividend, hence the
  // added count: with 5 records, -1 becomes -1 + 5 = 4, and 7 becomes 2 + 5 = 7, which the outer
  // remainder brings back to 2.
  return &entries[((index % count) + count) % count];
}
}  // namespace

void MenuVariantO::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  BindNamedChild(this, FirstRow, kFirstRowName);
  BindNamedChild(this, SecondRow, kSecondRowName);
  BindNamedChild(this, Viewer, kViewerName);
  CompletionStats* stats = GetHubCompletionStats(GetWorldHub(this));
  if (OptionRow* row = FirstRow.Get()) {
    if (stats) {
      DynamicArray<DisplayText> options;
      row->SetOptions(stats->ListCategoryEntries(options, kCategory), 0, true, -1);
    }
    if (OptionSelector* selector = row->Selector.Get())
      AddUniqueDynamicBinding(selector->IndexChangedHandlers, this, NameValue("OnFirstRowIndexChanged"));
  }
  // Called directly to set the indicator once, since the binding below covers later updates.
  OnCategoryUpdated(kCategory);
  // OnFirstRowIndexChanged broadcasts this same event, so the menu also hears the updates it
  // causes itself.
  if (ScreenManager* manager = GetScreenManager())
    AddUniqueDynamicBinding(manager->ScriptEventA, this, NameValue("OnCategoryUpdated"));
}

void MenuVariantO::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  OptionRow* row = FirstRow.Get();
  if (CompletionEntryViewer* viewer = Viewer.Get()) {
    SetAllEntriesFlag(viewer, 1);
    viewer->AttachSelector(static_cast<uint8_t>(kCategory), row ? row->Selector.Get() : nullptr);
    viewer->ParentWidget = this;
    viewer->PlaceNextToWidget(this, WidgetVector2{0.0f, 0.0f}, WidgetVector2{kViewerWidthFactor, 1.0f}, false);
    // Shown last, once the viewer has its selector, parent and position.
    viewer->Show();
  }
  // Takes the same path as a real index change, so a refresh is enough for a new, unlocked record
  // to be handled as seen. It runs without a viewer too.
  OnFirstRowIndexChanged(row ? row->SelectorCurrentIndex() : 0);
}

void MenuVariantO::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  if (!Matches(entry, SecondRow)) return;
  const CompletionEntry* record = RecordAt(this, FirstRow.Get() ? FirstRow->SelectorCurrentIndex() : 0);
  if (!record || record->Locked == 0) return;
  CompletionEntryViewer* viewer = Viewer.Get();
  ScreenManager* manager = GetScreenManager();
  if (!viewer || !manager) return;
  manager->SetRootMenuActiveScreen(viewer);
  CompletionEntryViewer::ContentChangedEvent.Raise(viewer);
}

void MenuVariantO::HideAndPrompt() {
  GameWidgetBaseTwo::HideAndPrompt();
  // RefreshEntries shows the viewer, so it is ended here together with the menu.
  if (CompletionEntryViewer* viewer = Viewer.Get()) viewer->FireScreenDeactivatedEvent();
}

void MenuVariantO::OnFirstRowIndexChanged(int32_t index) {
  CompletionEntry* record = RecordAt(this, index);
  if (!record) return;
  OptionRow* second = SecondRow.Get();
  // A locked record leaves the method here, so its New mark is not acted on while it stays locked.
  if (record->Locked != 0) {
    if (second && second->State != kDisabled) OptionRow::FireEntryStateEvent.Raise(second, kDisabled);
    return;
  }
  // The event is raised only to leave the disabled state. Stepping from one unlocked record to the
  // next raises nothing, and a state other than disabled is kept.
  if (second && second->State == kDisabled) OptionRow::FireEntryStateEvent.Raise(second, kEnabled);
  if (record->New == 0) return;
  if (CompletionStats* stats = GetHubCompletionStats(GetWorldHub(this))) stats->UpdateStatsEntry(*record, GetCurrentSaveData());
  if (ScreenManager* manager = GetScreenManager()) {
    // The bindings receive the address of this local, so it has to live until the broadcast
    // returns. Through its own binding the menu then refreshes its indicator in OnCategoryUpdated.
    int32_t category = kCategory;
    BroadcastNamedBindings(manager->ScriptEventA, &category);
  }
}

void MenuVariantO::OnCategoryUpdated(int32_t category) {
  if (category != kCategory) return;
  CompletionStats* stats = GetHubCompletionStats(GetWorldHub(this));
  // Without stats the indicator is hidden; one completed record is enough to show it. The count
  // takes no category argument, so changing kCategory would not change what is counted.
  if (OptionRow* row = FirstRow.Get()) row->SetIndicatorVisible(stats && stats->CountCompletedInCategory7());
}

GW_DESCRIBE_CLASS(ScreenVariantN, d) {
  d.Member("Panel", &ScreenVariantN::Panel)
      .Function("StartTrackAnswer", &ScreenVariantN::StartTrackAnswer)
      .Function("CommitGroupStart", &ScreenVariantN::CommitGroupStart, {"GroupIndex"})
      .Function("CommitSavedTrackEntry", &ScreenVariantN::CommitSavedTrackEntry);
}
GW_DESCRIBE_CLASS(ScreenVariantI, d) { (void)d; }
GW_DESCRIBE_CLASS(TrackStartMenu, d) { (void)d; }
GW_DESCRIBE_CLASS(GroupStartMenu, d) {
  d.Member("StartRow", &GroupStartMenu::StartRow)
      .Member("GroupRow", &GroupStartMenu::GroupRow)
      .Function("OnGroupIndexChanged", &GroupStartMenu::OnGroupIndexChanged, {"Index"});
}
GW_DESCRIBE_CLASS(TrackEntryMenu, d) { d.Member("NumberDisplay", &TrackEntryMenu::NumberDisplay); }
// NumberEntriesOnConstruct binds both functions by these names, so a rename has to be made in both
// places.
GW_DESCRIBE_CLASS(MenuVariantO, d) {
  d.Member("FirstRow", &MenuVariantO::FirstRow)
      .Member("SecondRow", &MenuVariantO::SecondRow)
      .Member("Viewer", &MenuVariantO::Viewer)
      .Function("OnFirstRowIndexChanged", &MenuVariantO::OnFirstRowIndexChanged, {"Index"})
      .Function("OnCategoryUpdated", &MenuVariantO::OnCategoryUpdated, {"Category"});
}
