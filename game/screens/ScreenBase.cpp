/*
 * Keeps a screen's menus and moves between them. Initialising collects the menus in the tree,
 * binds to their entry changes and links each to the menu that opens it; showing the screen then
 * navigates to the first. A changed entry arrives at HandleMenuEntryChanged, which opens the
 * screen or menu that the active row names. CurrentMenu, PreviousMenu and the ParentWidget links
 * are the shared state: navigating, going back and hiding all follow them. Input events are
 * written to the script log and then passed to the active child or, without one, to the current
 * menu.
 */
#include "game/screens/ScreenBase.h"

#include "game/base/NamedBindingList.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "game/screens/ScreenManager.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "game/base/KeyedText.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/reflect/ScriptEventLog.h"

namespace {
// The script side still hears a navigation event that has a native step: it stays in the event
// log as if no native step had run.
void NoteEvent(ScreenBase* screen, NameValue name) { GetScriptEventLog(screen).Record(screen, name, nullptr, 0); }
void NoteEvent(ScreenBase* screen, NameValue name, bool released) {
  GetScriptEventLog(screen).Record(screen, name, &released, static_cast<int32_t>(sizeof released));
}
}  // namespace

void ScreenBase::BaseInitialize() {
  // Set ahead of the base step, so that step already runs with the flag on.
  AddToScreenFlag = 1;
  GameWidgetBase::BaseInitialize();
  // Appended even when listed already: the manager drops every occurrence when it closes one.
  if (ScreenManager* manager = GetScreenManager()) manager->OpenScreens.Add(this);
  // The walk also meets nested menus, so Menus can hold submenus beside the top ones. The first
  // one collected becomes current if none was set.
  ForEachDescendant([this](Widget* widget) {
    if (auto* menu = CastObject<GameWidgetBaseTwo>(widget)) CollectMenu(menu);
  });
  // CollectMenu sets the current menu for those it meets; this covers a Menus list that was filled
  // already while the walk found nothing.
  if (!CurrentMenu && Menus.Num() > 0) CurrentMenu = Menus[0];
  // Needs the complete list, since a menu may be opened by one collected after it.
  LinkOpenedMenus();
}

// Binds this screen to a menu and, through ChildWidgets, to the menus below it.
void ScreenBase::BindMenuTree(GameWidgetBaseTwo* menu, DynamicArray<GameWidgetBaseTwo*>& bound) {
  // A menu reached twice (a child list that loops) is bound once.
  if (!menu || bound.Find(menu) >= 0) return;
  bound.Add(menu);
  static const NameValue handler = MenuEntryChangedEvent.Name();
  // A nested menu is reached by its parent's recursion and again by its own CollectMenu call,
  // which starts a fresh bound list. The unique add keeps such a menu from calling the handler
  // twice.
  AddUniqueDynamicBinding(menu->OnActiveEntryChanged, this, handler);
  for (const WeakObjectPtr<GameWidgetBase>& child : menu->ChildWidgets)
    BindMenuTree(CastObject<GameWidgetBaseTwo>(child.Get()), bound);
}

void ScreenBase::CollectMenu(GameWidgetBaseTwo* menu) {
  DynamicArray<GameWidgetBaseTwo*> bound;
  BindMenuTree(menu, bound);
  bool listed = false;
  // Initialising again, or a list filled beforehand, must not enter a menu twice.
  for (const WeakObjectPtr<GameWidgetBase>& held : Menus) listed = listed || held.Get() == menu;
  if (!listed) Menus.Add(menu);
  if (!CurrentMenu) CurrentMenu = menu;
}

// Compares each menu with every other one and makes the menu whose row names the other's class its
// parent. Closing, placing and hiding menus later rely on these links.
void ScreenBase::LinkOpenedMenus() {
  for (const WeakObjectPtr<GameWidgetBase>& held : Menus) {
    auto* opened = CastObject<GameWidgetBaseTwo>(held.Get());
    if (!opened) continue;
    for (const WeakObjectPtr<GameWidgetBase>& other : Menus) {
      auto* opener = CastObject<GameWidgetBaseTwo>(other.Get());
      if (!opener || opener == opened) continue;  // a menu is never its own parent
      for (const WeakObjectPtr<OptionRow>& entry : opener->Entries) {
        const OptionRow* row = entry.Get();
        // The class must match exactly; a derived menu is not linked. The loops do not stop at a
        // match, so with two openers the later one in Menus stays the parent.
        if (row && row->MenuClassToOpen && row->MenuClassToOpen == opened->GetClass()) opened->ParentWidget = opener;
      }
    }
  }
}

void ScreenBase::OnShown() {
  GameWidgetBase::OnShown();
  ScreenManager* manager = GetScreenManager();
  if (GameWidgetBase* overlay = manager ? manager->GetMenuOverlay() : nullptr) {
    if (ShowsTitle) {
      if (!overlay->IsVisible()) overlay->Show();
      static const NameValue rowName(kOverlayTitleRowName);
      if (auto* row = CastObject<OptionRow>(overlay->FindChildByName(rowName))) {
        row->SetSelectorLabel(MakeKeyedText(Title));
        // An empty title collapses the row, so it takes no space in the overlay.
        row->SetVisibility(Title.IsEmpty() ? WidgetVisibility_Collapsed : WidgetVisibility_Shown);
      }
    } else {
      overlay->SetVisibility(WidgetVisibility_Hidden);
    }
  }
  if (Menus.Num() == 0) return;
  // NavigateToMenu takes this as the previous menu. When its search finds the same menu, previous
  // and current are equal and its closing loop ends at once.
  CurrentMenu = Menus[0];
  if (GameWidgetBase* first = CurrentMenu.Get()) NavigateToMenu(first->GetClass());
}

GameWidgetBaseTwo* ScreenBase::FindMenuOfClassInTree(ClassRecord* menuClass) {
  GameWidgetBaseTwo* found = nullptr;
  ForEachDescendant([&found, menuClass](Widget* widget) {
    // Keeps the first match in walk order; later widgets are still visited but no longer replace
    // it.
    if (!found && widget->GetClass() == menuClass) found = CastObject<GameWidgetBaseTwo>(widget);
  });
  return found;
}

// Makes the menu of this class current, or closes it if it is already visible. Say A opens both B
// and C, and B is open. Navigating to C closes B, stops at A because A is C's parent, shows C
// beside A's active row and marks that row selected. A valid class with no menu in the tree leaves
// CurrentMenu null.
void ScreenBase::NavigateToMenu(ClassRecord* menuClass) {
  if (!menuClass || !ClassDerivesFrom(menuClass, GameWidgetBaseTwo::StaticClass())) return;
  PreviousMenu = CurrentMenu.Get();
  GameWidgetBaseTwo* current = FindMenuOfClassInTree(menuClass);
  CurrentMenu = current;
  auto parentMenuOf = [](GameWidgetBase* menu) { return CastObject<GameWidgetBaseTwo>(menu->ParentWidget.Get()); };
  if (current) {
    // The menus open above the new one are closed, up to the one it opens from. Each steps to
    // its parent menu, so a chain is walked once.
    GameWidgetBase* previous = PreviousMenu.Get();
    // The count limits the walk when parent links form a loop that never meets the new menu.
    for (int32_t guard = 0; previous && previous != current && previous != current->ParentWidget.Get() &&
                            previous->IsVisible() && guard < kMaxMenuDepth;
         ++guard) {
      previous->FireScreenDeactivatedEvent();
      previous = parentMenuOf(previous);
      PreviousMenu = previous;
    }
    // Choosing an open menu a second time acts as a toggle: it closes and its parent, if any,
    // becomes current.
    if (current->IsVisible()) {
      current->FireScreenDeactivatedEvent();
      CurrentMenu = parentMenuOf(current);
    } else {
      current->Show();
      PlaceMenu(parentMenuOf(current), current);
    }
  }
  auto* previous = CastObject<GameWidgetBaseTwo>(PreviousMenu.Get());
  // A previous menu that is still visible shows which of its rows led to the current one.
  if (previous && previous != CurrentMenu.Get() && previous->IsVisible())
    if (OptionRow* entry = previous->ActiveEntry.Get()) entry->Selected = true;
}

void ScreenBase::FollowActiveEntry(GameWidgetBaseTwo* menu) {
  OptionRow* entry = menu ? menu->ActiveEntry.Get() : nullptr;
  if (!entry) return;
  // A screen class wins over a menu class. One that is not a ScreenBase falls through to the menu
  // test below.
  if (entry->ScreenClassToOpen && ClassDerivesFrom(entry->ScreenClassToOpen, ScreenBase::StaticClass())) {
    if (ScreenManager* manager = GetScreenManager()) manager->NavigateTo(entry->ScreenClassToOpen);
    return;
  }
  if (entry->MenuClassToOpen && ClassDerivesFrom(entry->MenuClassToOpen, GameWidgetBaseTwo::StaticClass()))
    NavigateToMenu(entry->MenuClassToOpen);
}

namespace {
// The second entry of a menu, or null.
OptionRow* SecondEntry(GameWidgetBase* menu) {
  auto* entries = CastObject<GameWidgetBaseTwo>(menu);
  return entries && entries->Entries.Num() > 1 ? entries->Entries[1].Get() : nullptr;
}
}  // namespace

// Places a newly shown menu beside the row it belongs to. With a parent that is the parent's
// active row; without one, an outer screen's current menu stands in as parent, and failing that a
// row of the manager's open menu is used.
void ScreenBase::PlaceMenu(GameWidgetBaseTwo* parent, GameWidgetBaseTwo* shown) {
  if (!shown || shown->SpareFlag) return;
  if (!parent) {
    if (auto* outer = CastObject<ScreenBase>(ParentWidget.Get()); outer && outer != this) {
      if (auto* menu = CastObject<GameWidgetBaseTwo>(outer->CurrentMenu.Get())) {
        // The menu passed here is not null, so the inner call takes the parent branch and the
        // recursion goes one level deep.
        PlaceMenu(menu, shown);
        return;
      }
    }
    ScreenManager* manager = GetScreenManager();
    ScreenBase* open = manager ? manager->OpenMenu.Get() : nullptr;
    OptionRow* anchor = open ? SecondEntry(open->CurrentMenu.Get()) : nullptr;
    // The open screen's current menu may have fewer than two entries, in which case its previous
    // menu is tried.
    if (!anchor && open) anchor = SecondEntry(open->PreviousMenu.Get());
    // A screen's own first menu is the open menu's current one: it keeps its layout place rather
    // than being placed next to one of its own rows.
    if (anchor && shown->IndexOfEntry(anchor) < 0) shown->PlaceNextToWidget(anchor, {0.0f, 0.0f}, {0.0f, 0.0f}, true);
    return;
  }
  OptionRow* anchor = parent->ActiveEntry.Get();
  if (!anchor) return;
  shown->PlaceNextToWidget(anchor, {1.0f, 0.0f}, {0.0f, 0.0f}, true);
  // The desired size is brought up to date before the bottom edge is worked out from position and
  // size.
  shown->CacheDesiredSize();
  const float viewportHeight = UiApplication::Get().GetScreenSize().Y;
  float offset = 0.0f;
  float bottom = shown->GetScaledPosition(true).Y + shown->GetScaledSize(false).Y;
  // Moves the menu up one unit at a time until its bottom edge fits. With a viewport of 1080, a
  // bottom at 1150 and 40 per unit, offset -1 gives 1110 and offset -2 gives 1070, where it stops.
  while (bottom > viewportHeight) {
    offset -= 1.0f;
    shown->PlaceNextToWidget(anchor, {1.0f, offset}, {0.0f, 0.0f}, true);
    const float next = shown->GetScaledPosition(true).Y + shown->GetScaledSize(false).Y;
    // An anchor without height moves nothing: one more step would repeat for ever.
    if (!(next < bottom)) break;
    bottom = next;
  }
}

GameWidgetBase* ScreenBase::NavigationTarget() const {
  if (GameWidgetBase* child = ActiveChild.Get()) return child;
  return CurrentMenu.Get();
}

// Hands the step to one receiver, tried in order: the active child, then a confirmation message if
// the query event answers true, then the current menu. The child comes first, so the query is not
// raised while a child is active.
void ScreenBase::NavigateBack() {
  if (GameWidgetBase* child = ActiveChild.Get()) {
    FireBackEvent.Raise(child);
    return;
  }
  if (QueryOpenMenuBackEvent.Raise(this)) {
    ScreenManager* manager = GetScreenManager();
    // The empty text keeps the message the screen shows.
    if (MessageMenu* message = manager ? manager->ShowMessageScreen(WideText()) : nullptr) {
      // The message menu is shared through the manager, so answers bound by an earlier user are
      // cleared before this screen binds its own.
      message->FirstAnswer = DelegateBinding<void()>();
      message->SecondAnswer = DelegateBinding<void()>();
      BindWeakMember(message->FirstAnswer, static_cast<GameWidgetBase*>(this), &GameWidgetBase::RaiseFirstAnswer);
      BindWeakMember(message->SecondAnswer, static_cast<GameWidgetBase*>(this), &GameWidgetBase::RaiseSecondAnswer);
    }
    return;
  }
  (void)CanNavigateBack();  // asked as the menus ask it; a screen goes back to its menu either way
  if (GameWidgetBase* menu = CurrentMenu.Get()) FireBackEvent.Raise(menu);
}

// A true result also proves that there is a manager; overriding screens use it without testing
// again.
bool ScreenBase::IsOpenMenu() {
  ScreenManager* manager = GetScreenManager();
  return manager && manager->OpenMenu.Get() == this;
}

void ScreenBase::ConfirmStep() {
  if (GameWidgetBase* target = NavigationTarget()) FireConfirmEvent.Raise(target);
}

void ScreenBase::OnSecondaryNegative(bool released) {
  // The released flag is passed on unchanged, so the target hears both the press and the release.
  if (GameWidgetBase* target = NavigationTarget()) FireSecondaryNegativeEvent.Raise(target, released);
}

void ScreenBase::OnSecondaryPositive(bool released) {
  if (GameWidgetBase* target = NavigationTarget()) FireSecondaryPositiveEvent.Raise(target, released);
}

void ScreenBase::OnPrimaryNegative(bool released) {
  if (GameWidgetBase* target = NavigationTarget()) FirePrimaryNegativeEvent.Raise(target, released);
}

void ScreenBase::OnPrimaryPositive(bool released) {
  if (GameWidgetBase* target = NavigationTarget()) FirePrimaryPositiveEvent.Raise(target, released);
}

void ScreenBase::HideAndPrompt() {
  GameWidgetBase::HideAndPrompt();
  // A parent chain that loops back is walked once.
  DynamicArray<GameWidgetBase*> visited;
  // Closes the current menu and then each parent in turn. With C opened from B and B from A, they
  // close in the order C, B, A; CurrentMenu ends null and PreviousMenu stays at A.
  while (GameWidgetBase* menu = CurrentMenu.Get()) {
    if (visited.Find(menu) >= 0) {
      CurrentMenu = nullptr;
      break;
    }
    visited.Add(menu);
    PreviousMenu = menu;
    menu->FireScreenDeactivatedEvent();
    CurrentMenu = CastObject<GameWidgetBaseTwo>(menu->ParentWidget.Get());
  }
}

void ScreenBase::HandleMenuEntryChanged(GameWidgetBaseTwo* menu, OptionRow* entry) {
  // Groups the two arguments into one block, so the log can take them by address and size like the
  // event's own parameters.
  struct {
    GameWidgetBaseTwo* menu;
    OptionRow* entry;
  } parameters{menu, entry};
  GetScriptEventLog(this).Record(this, MenuEntryChangedEvent.Name(), &parameters, static_cast<int32_t>(sizeof parameters));
  // Follows the menu's ActiveEntry rather than the entry argument, which is used for the log
  // alone.
  FollowActiveEntry(menu);
}

void ScreenBase::HandleBackEvent() {
  // Logged before the native step, which may raise further events, so the log keeps the order in
  // which they happened.
  NoteEvent(this, FireBackEvent.Name());
  NavigateBack();
}

void ScreenBase::HandleConfirmEvent() {
  NoteEvent(this, FireConfirmEvent.Name());
  ConfirmStep();
}

void ScreenBase::HandleSecondaryNegative(bool released) {
  NoteEvent(this, FireSecondaryNegativeEvent.Name(), released);
  OnSecondaryNegative(released);
}

void ScreenBase::HandleSecondaryPositive(bool released) {
  NoteEvent(this, FireSecondaryPositiveEvent.Name(), released);
  OnSecondaryPositive(released);
}

void ScreenBase::HandlePrimaryNegative(bool released) {
  NoteEvent(this, FirePrimaryNegativeEvent.Name(), released);
  OnPrimaryNegative(released);
}

void ScreenBase::HandlePrimaryPositive(bool released) {
  NoteEvent(this, FirePrimaryPositiveEvent.Name(), released);
  OnPrimaryPositive(released);
}

GW_DESCRIBE_CLASS(ScreenBase, d) {
  d.Member("Title", &ScreenBase::Title)
      .Member("ShowsTitle", &ScreenBase::ShowsTitle)
      .Member("ActiveChild", &ScreenBase::ActiveChild)
      .Member("PreviousMenu", &ScreenBase::PreviousMenu)
      .Member("CurrentMenu", &ScreenBase::CurrentMenu)
      .Member("Menus", &ScreenBase::Menus);
  // Pairs each event with its native handler. BindMenuTree binds by the name of
  // MenuEntryChangedEvent, so that event has to stay registered here for entry changes to reach
  // the screen.
  d.Event(ScreenBase::MenuEntryChangedEvent, &ScreenBase::HandleMenuEntryChanged)
      .Event(GameWidgetBase::FireBackEvent, &ScreenBase::HandleBackEvent)
      .Event(GameWidgetBase::FireConfirmEvent, &ScreenBase::HandleConfirmEvent)
      .Event(GameWidgetBase::FireSecondaryNegativeEvent, &ScreenBase::HandleSecondaryNegative)
      .Event(GameWidgetBase::FireSecondaryPositiveEvent, &ScreenBase::HandleSecondaryPositive)
      .Event(GameWidgetBase::FirePrimaryNegativeEvent, &ScreenBase::HandlePrimaryNegative)
      .Event(GameWidgetBase::FirePrimaryPositiveEvent, &ScreenBase::HandlePrimaryPositive);
}
