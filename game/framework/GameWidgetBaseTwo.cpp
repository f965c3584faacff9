/*
 * Keeps a menu's ordered weak list of option rows and the one row that is active. Tree set-up and
 * AddEntry fill the list; selection, stepping and showing then move ActiveEntry through it, and
 * input events are passed on to whichever row it names. Each native event handler first writes the
 * event to the script event log and then calls a virtual step that a derived menu can replace.
 * Because rows are held weakly, a slot can outlive its row, so loops test each pointer before use.
 * Raising an event can run foreign code, which is why some methods guard the menu itself with a
 * weak pointer.
 */
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/OptionSelector.h"

#include <algorithm>

#include "game/base/NamedBindingListReflection.h"
#include "game/central/CentralAccess.h"
#include "game/framework/OptionRow.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/ListPanel.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/StackPanel.h"

namespace {
// The qualified name whose last part names the entry-chosen handler.
constexpr char16_t kEntryChosenHandler[] = u"GameWidgetBaseTwo::OnEntryChosen";

// Callers static_cast a widget to Panel once this answers true, so a type added here must derive
// from Panel. The const_cast only serves the type test; nothing is changed through it.
bool IsStackingPanel(const Widget* widget) {
  return CastObject<StackPanel>(const_cast<Widget*>(widget)) || CastObject<ListPanel>(const_cast<Widget*>(widget));
}

// A menu's navigation events have a native step, yet the script side still hears them: the
// event stays in the event log as if no native step had run.
void NoteEvent(GameWidgetBaseTwo* menu, NameValue name) { GetScriptEventLog(menu).Record(menu, name, nullptr, 0); }
// Records the flag's own bytes as the event's parameter block, so the recorded size must stay that
// of the bool.
void NoteEvent(GameWidgetBaseTwo* menu, NameValue name, bool released) {
  GetScriptEventLog(menu).Record(menu, name, &released, static_cast<int32_t>(sizeof released));
}

// Handed to the bound handlers as a plain address, so the field order and types are the layout
// they read.
struct ActiveEntryParameters {
  GameWidgetBaseTwo* Menu;
  OptionRow* Entry;
};
}  // namespace

void GameWidgetBaseTwo::SetEntrySelected(OptionRow* entry, bool selected) {
  if (entry) entry->Selected = selected;
}

// Gives the position in Entries, or -1. The null test comes first because a slot whose row is gone
// also reads as null and would otherwise match.
int32_t GameWidgetBaseTwo::IndexOfEntry(const OptionRow* entry) const {
  if (!entry) return -1;
  for (int32_t i = 0; i < Entries.Num(); ++i)
    if (Entries[i].Get() == entry) return i;
  return -1;
}

// Binds only while the row's chosen list is empty. Repeated set-up therefore adds no second
// binding, and a row that already has some other handler keeps it and does not report to this
// menu. The entry must not be null.
void GameWidgetBaseTwo::BindEntry(OptionRow* entry) {
  if (entry->ChosenHandlers.Num() == 0) AddUniqueDynamicBinding(entry->ChosenHandlers, this, HandlerNameOf(kEntryChosenHandler));
}

// Makes ListIndex equal to the row's position in Entries. A gone row keeps its slot, so with the
// middle one of three gone the others are numbered 0 and 2.
void GameWidgetBaseTwo::Renumber() {
  for (int32_t i = 0; i < Entries.Num(); ++i)
    if (OptionRow* entry = Entries[i].Get()) entry->ListIndex = i;
}

void GameWidgetBaseTwo::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  NumberEntriesOnConstruct();
}

// Walks the tree in visiting order, which becomes the order of newly found rows. It can run again:
// listed rows are not added twice, though their padding is set anew.
void GameWidgetBaseTwo::NumberEntriesOnConstruct() {
  bool first = true;
  ForEachDescendant([this, &first](Widget* visited) {
    auto* entry = CastObject<OptionRow>(visited);
    if (!entry) return;
    auto* slot = CastObject<SizingSlot>(entry->GetSlot());
    // The first row found keeps its own padding, since the spacing belongs between rows.
    // KeepSlotPadding leaves every slot as it was laid out.
    if (slot && !first && !KeepSlotPadding) slot->SetPadding(0.0f, EntrySpacing, 0.0f, 0.0f);
    first = false;
    if (IndexOfEntry(entry) < 0) Entries.Add(entry);
    BindEntry(entry);
    // The first row in state 0 becomes active silently: no event is raised and Selected is not
    // set. An active row that is still alive is kept.
    if (!ActiveEntry.Get() && entry->State == 0) ActiveEntry = entry;
  });
  Renumber();
}

// Creates the row, then lets the first stacking panel of the tree take it. Without such a panel
// the row is still returned but is neither listed nor bound. Unlike tree set-up, this sets no
// padding and chooses no active row.
OptionRow* GameWidgetBaseTwo::AddEntry(ClassRecord* entryClass, const DisplayText& label) {
  if (!entryClass || !ClassDerivesFrom(entryClass, OptionRow::StaticClass())) return nullptr;
  auto* entry = CastObject<OptionRow>(CreateWidgetInOwnersWorld(entryClass, this));
  if (!entry) return nullptr;
  entry->SetSelectorLabel(label);
  ForEachDescendant([this, entry, &label](Widget* visited) {
    if (!IsStackingPanel(visited) || visited == entry) return;
    auto* panel = static_cast<Panel*>(visited);
    // Once a panel has taken the row it has a parent, so later panels in the walk skip it.
    if (panel->GetChildIndex(entry) >= 0 || entry->GetParentPanel()) return;  // one panel holds it
    panel->AddChild(entry);
    if (IndexOfEntry(entry) < 0) Entries.Add(entry);
    BindEntry(entry);
    entry->SetSelectorLabel(label);
  });
  Renumber();
  return entry;
}

// Empties every stacking panel completely, including children that are not option rows. No
// deselect event or change broadcast is sent.
void GameWidgetBaseTwo::ClearEntries() {
  ForEachDescendant([](Widget* visited) {
    if (IsStackingPanel(visited)) static_cast<Panel*>(visited)->ClearChildren();
  });
  Entries.Empty();
  ActiveEntry = nullptr;
}

// Makes the row active, lets go of other rows in state 1, and broadcasts the change. Null is
// accepted: it leaves no active row, and the handlers receive a null Entry.
void GameWidgetBaseTwo::SetActiveEntry(OptionRow* entry) {
  ActiveEntry = entry;
  for (const WeakObjectPtr<OptionRow>& weak : Entries) {
    OptionRow* other = weak.Get();
    if (!other || other == entry || other->State != 1) continue;
    // A row that suppresses confirm gets the back event instead of a deselect, and its Selected
    // mark is not touched here.
    if (other->IsConfirmSuppressed()) {
      FireBackEvent.Raise(other);
    } else {
      other->Selected = false;
      OptionRow::FireEntryDeselectedEvent.Raise(other);
    }
  }
  if (entry && !entry->IsConfirmSuppressed()) entry->Selected = true;
  ActiveEntryParameters parameters{this, entry};
  BroadcastNamedBindings(OnActiveEntryChanged, &parameters);
}

// Moves the activity with select and deselect events, but without the OnActiveEntryChanged
// broadcast that SetActiveEntry sends. Null changes nothing.
void GameWidgetBaseTwo::SelectEntry(OptionRow* entry) {
  if (!entry) return;
  OptionRow* old = ActiveEntry.Get();
  if (old && old->State == 1 && !old->Selected) OptionRow::FireEntryDeselectedEvent.Raise(old);
  // Set before the event is raised, so handlers that ask for the active entry already see the new
  // one.
  ActiveEntry = entry;
  OptionRow::FireEntrySelectedEvent.Raise(entry);
  entry->Selected = true;
}

// Walks from the active row by step until it meets a row that is not disabled, then selects it.
// Like SelectEntry it sends no OnActiveEntryChanged broadcast.
void GameWidgetBaseTwo::StepActiveEntry(int32_t step) {
  const int32_t count = Entries.Num();
  // The entry that loses the activity is the one active before the walk.
  OptionRow* old = ActiveEntry.Get();
  // Each pass over a disabled entry moves one step; count passes visit every entry once.
  for (int32_t pass = 0; pass <= count; ++pass) {
    // State 2 is the disabled one here. Gone rows do not count as enabled, so a list of only gone
    // and disabled rows ends with no active entry.
    bool allDisabled = true;
    for (const WeakObjectPtr<OptionRow>& weak : Entries)
      if (weak.Get() && weak->State != 2) allDisabled = false;
    if (count == 0 || allDisabled) {
      ActiveEntry = nullptr;
      return;
    }
    const int32_t position = IndexOfEntry(ActiveEntry.Get());
    // Without an active row in the list there is no starting point, so nothing moves.
    if (position < 0) return;
    // The remainder wraps forward: with 4 rows, position 3 and step 1 give 0. In C++ a negative
    // operand keeps its sign, so position 0 and step -1 give -1, which the next line turns into 3.
    int32_t next = (position + step) % count;
    if (next < 0) next = count - 1;
    OptionRow* candidate = Entries[next].Get();
    if (!candidate || candidate->State >= 2) {
      // Passed over without events; a gone entry is passed over too.
      if (!candidate) return;
      // Moving the activity onto the skipped row makes the next pass start from there.
      ActiveEntry = candidate;
      continue;
    }
    if (old && old != candidate && old->State == 1 && !old->Selected) OptionRow::FireEntryDeselectedEvent.Raise(old);
    ActiveEntry = candidate;
    OptionRow::FireEntrySelectedEvent.Raise(candidate);
    candidate->Selected = true;
    return;
  }
}

// Prepares the rows each time the menu is shown: it reselects the remembered row or finds a first
// one, then marks every living row for redraw.
void GameWidgetBaseTwo::RefreshEntries() {
  // Done ahead of the base call, so the base's show step already finds the opacity at zero.
  if (PendingEntrySync) StoredOpacity = 0.0f;
  GameWidgetBase::OnShown();
  GameWidgetBase* openMenu = LiveWidget(GetScreenManagerOpenMenu(GetScreenManager()));
  // While the open menu is this menu's parent, a remembered active row is selected again rather
  // than searched for.
  if (openMenu && openMenu == ParentWidget && ActiveEntry.Get()) {
    SelectEntry(ActiveEntry.Get());
  } else {
    bool anySelected = false;
    for (const WeakObjectPtr<OptionRow>& weak : Entries)
      if (weak.Get() && weak->Selected) anySelected = true;
    if (!anySelected && Entries.Num() > 0) {
      // Starting at the last row lets one forward step wrap to the top and reuse the skipping of
      // disabled rows. With 4 rows and the first disabled, the walk goes from 3 to 0, passes over
      // it and settles on 1.
      OptionRow* last = Entries[Entries.Num() - 1].Get();
      ActiveEntry = last;
      SetEntrySelected(last, false);
      StepActiveEntry(1);
      SetEntrySelected(ActiveEntry.Get(), true);
    }
  }
  for (const WeakObjectPtr<OptionRow>& weak : Entries)
    if (OptionRow* entry = weak.Get()) entry->NeedsRedraw = true;
}

void GameWidgetBaseTwo::OnShown() { RefreshEntries(); }

// Reads the widths the rows have cached already, so they must be measured first. A base width of
// 300 with rows of 280 and 340 becomes 340; the height is left alone.
void GameWidgetBaseTwo::CacheDesiredSize() {
  GameWidgetBase::CacheDesiredSize();
  for (const WeakObjectPtr<OptionRow>& weak : Entries)
    if (const OptionRow* entry = weak.Get()) CachedDesiredSize.X = std::max(CachedDesiredSize.X, entry->CachedDesiredSize.X);
}

// An empty list, or one with only gone rows, counts as settled.
bool GameWidgetBaseTwo::AreEntriesSettled() const {
  for (const WeakObjectPtr<OptionRow>& weak : Entries)
    if (const OptionRow* entry = weak.Get(); entry && entry->IsStartEventPending()) return false;
  return true;
}

void GameWidgetBaseTwo::OnEntryChosen(Widget* instigator) {
  // The event below can lead to this menu's destruction, so the weak pointer is tested before any
  // member is used again.
  const WeakObjectPtr<GameWidgetBaseTwo> self(this);
  FireEntryChosenEvent.Raise(this);
  // A chosen entry of this menu becomes its active one, so what the entry leads to follows.
  if (auto* entry = CastObject<OptionRow>(instigator); self && entry && IndexOfEntry(entry) >= 0) SetActiveEntry(entry);
}

void GameWidgetBaseTwo::HandleBackEvent() {
  NoteEvent(this, FireBackEvent.Name());
  NavigateBack();
}

void GameWidgetBaseTwo::HandleConfirmEvent() {
  NoteEvent(this, FireConfirmEvent.Name());
  ConfirmStep();
}

// Without an active row the confirm has no effect.
void GameWidgetBaseTwo::ConfirmStep() {
  if (OptionRow* entry = ActiveEntry.Get()) FireConfirmEvent.Raise(entry);
}

// Edits are committed before anything else, even when CanNavigateBack then refuses to leave. The
// parent is tried only if leaving is allowed, and the deactivated event is sent only if no parent
// took over.
void GameWidgetBaseTwo::NavigateBack() {
  BusyFlag = 1;
  if (HasChangedValues()) CommitChanges();
  if (CanNavigateBack() && !ActivateParentMenuEntry()) FireScreenDeactivatedEvent();
  BusyFlag = 0;
}

// True means that a way up exists, not that a row was activated: a parent menu without an active
// row still returns true and so holds back the deactivated event.
bool GameWidgetBaseTwo::ActivateParentMenuEntry() {
  GameWidgetBase* parent = LiveWidget(ParentWidget.Get());
  if (auto* parentMenu = CastObject<GameWidgetBaseTwo>(parent)) {
    if (OptionRow* entry = parentMenu->ActiveEntry.Get()) entry->Activate(entry);
    return true;
  }
  if (!IsNavigableScreen(parent)) return false;
  GameWidgetBase* outer = LiveWidget(parent->ParentWidget.Get());
  auto* outerMenu = CastObject<GameWidgetBaseTwo>(GetScreenCurrentOrPreviousMenu(outer));
  if (OptionRow* entry = outerMenu ? outerMenu->ActiveEntry.Get() : nullptr) entry->Activate(entry);
  return true;
}

// The row active at the press gets the event before the step. The matching release goes to
// whichever row is active by then, usually the next one.
void GameWidgetBaseTwo::OnSecondaryNegative(bool released) {
  if (OptionRow* entry = ActiveEntry.Get()) FireSecondaryNegativeEvent.Raise(entry, released);
  if (!released) StepActiveEntry(1);
}

void GameWidgetBaseTwo::OnSecondaryPositive(bool released) {
  if (OptionRow* entry = ActiveEntry.Get()) FireSecondaryPositiveEvent.Raise(entry, released);
  if (!released) StepActiveEntry(-1);
}

// Forwards without stepping, which leaves this axis free for the row's own use.
void GameWidgetBaseTwo::OnPrimaryNegative(bool released) {
  if (OptionRow* entry = ActiveEntry.Get()) FirePrimaryNegativeEvent.Raise(entry, released);
}

void GameWidgetBaseTwo::OnPrimaryPositive(bool released) {
  if (OptionRow* entry = ActiveEntry.Get()) FirePrimaryPositiveEvent.Raise(entry, released);
}

// ActiveEntry is kept, so RefreshEntries can return to the same row when the menu is shown again.
// A row that suppresses confirm gets its back event before its marks are cleared.
void GameWidgetBaseTwo::HideAndPrompt() {
  GameWidgetBase::HideAndPrompt();
  OptionRow* active = ActiveEntry.Get();
  for (const WeakObjectPtr<OptionRow>& weak : Entries) {
    OptionRow* entry = weak.Get();
    if (!entry) continue;
    if (entry->IsConfirmSuppressed()) FireBackEvent.Raise(entry);
    if (entry == active) OptionRow::FireEntryDeselectedEvent.Raise(entry);
    entry->Selected = false;
    entry->NeedsRedraw = false;
  }
}

void GameWidgetBaseTwo::HandleSecondaryNegative(bool released) {
  NoteEvent(this, FireSecondaryNegativeEvent.Name(), released);
  OnSecondaryNegative(released);
}

void GameWidgetBaseTwo::HandleSecondaryPositive(bool released) {
  NoteEvent(this, FireSecondaryPositiveEvent.Name(), released);
  OnSecondaryPositive(released);
}

void GameWidgetBaseTwo::HandlePrimaryNegative(bool released) {
  NoteEvent(this, FirePrimaryNegativeEvent.Name(), released);
  OnPrimaryNegative(released);
}

void GameWidgetBaseTwo::HandlePrimaryPositive(bool released) {
  NoteEvent(this, FirePrimaryPositiveEvent.Name(), released);
  OnPrimaryPositive(released);
}

// The step is taken even if the active row has no selector. The weak pointer is needed because the
// back event may end this menu.
void GameWidgetBaseTwo::OnSelectorCommitted(int32_t index) {
  (void)index;
  const WeakObjectPtr<GameWidgetBaseTwo> self(this);
  if (OptionRow* entry = ActiveEntry.Get())
    if (OptionSelector* selector = entry->Selector.Get()) FireBackEvent.Raise(selector);
  if (self) StepActiveEntry(1);
}

GW_DESCRIBE_CLASS(GameWidgetBaseTwo, d) {
  d.Member("RevealCountdown", &GameWidgetBaseTwo::RevealCountdown)
      .Member("KeepSlotPadding", &GameWidgetBaseTwo::KeepSlotPadding)
      .Member("EntrySpacing", &GameWidgetBaseTwo::EntrySpacing)
      .Member("SpareFlag", &GameWidgetBaseTwo::SpareFlag)
      .Member("OnActiveEntryChanged", &GameWidgetBaseTwo::OnActiveEntryChanged);
  // Events listed with a handler run that native handler when raised on a menu; the entry-chosen
  // event has none here.
  d.Event(GameWidgetBaseTwo::FireEntryChosenEvent)
      .Event(GameWidgetBase::FireBackEvent, &GameWidgetBaseTwo::HandleBackEvent)
      .Event(GameWidgetBase::FireConfirmEvent, &GameWidgetBaseTwo::HandleConfirmEvent)
      .Event(GameWidgetBase::FireSecondaryNegativeEvent, &GameWidgetBaseTwo::HandleSecondaryNegative)
      .Event(GameWidgetBase::FireSecondaryPositiveEvent, &GameWidgetBaseTwo::HandleSecondaryPositive)
      .Event(GameWidgetBase::FirePrimaryNegativeEvent, &GameWidgetBaseTwo::HandlePrimaryNegative)
      .Event(GameWidgetBase::FirePrimaryPositiveEvent, &GameWidgetBaseTwo::HandlePrimaryPositive);
  // BindEntry binds by name, so "OnEntryChosen" must stay equal to the last part of
  // kEntryChosenHandler.
  d.Function("OnEntryChosen", &GameWidgetBaseTwo::OnEntryChosen, {"Instigator"})
      .Function("StepActiveEntry", &GameWidgetBaseTwo::StepActiveEntry, {"Step"})
      .Function("OnSelectorCommitted", &GameWidgetBaseTwo::OnSelectorCommitted, {"Index"});
}
