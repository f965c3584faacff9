#include "game/screens/ScreenBase.h"

#include "game/base/NamedBindingList.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/MessageMenu.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "game/framework/OptionRow.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"

void ScreenBase::BaseInitialize() {
  AddToScreenFlag = 1;
  GameWidgetBase::BaseInitialize();
  // Appended even when listed already: the manager drops every occurrence when it closes one.
  if (ScreenManager* manager = GetScreenManager()) manager->OpenScreens.Add(this);
  ForEachDescendant([this](Widget* widget) {
    if (auto* menu = CastObject<GameWidgetBaseTwo>(widget)) CollectMenu(menu);
  });
  if (!CurrentMenu && Menus.Num() > 0) CurrentMenu = Menus[0];
  LinkOpenedMenus();
}

void ScreenBase::BindMenuTree(GameWidgetBaseTwo* menu, DynamicArray<GameWidgetBaseTwo*>& bound) {
  // A menu reached twice (a child list that loops) is bound once.
  if (!menu || bound.Find(menu) >= 0) return;
  bound.Add(menu);
  static const NameValue handler = MenuEntryChangedEvent.Name();
  AddUniqueDynamicBinding(menu->OnActiveEntryChanged, this, handler);
  for (const WeakObjectPtr<GameWidgetBase>& child : menu->ChildWidgets)
    BindMenuTree(CastObject<GameWidgetBaseTwo>(child.Get()), bound);
}

void ScreenBase::CollectMenu(GameWidgetBaseTwo* menu) {
  DynamicArray<GameWidgetBaseTwo*> bound;
  BindMenuTree(menu, bound);
  bool listed = false;
  for (const WeakObjectPtr<GameWidgetBase>& held : Menus) listed = listed || held.Get() == menu;
  if (!listed) Menus.Add(menu);
  if (!CurrentMenu) CurrentMenu = menu;
}

void ScreenBase::LinkOpenedMenus() {
  for (const WeakObjectPtr<GameWidgetBase>& held : Menus) {
    auto* opened = CastObject<GameWidgetBaseTwo>(held.Get());
    if (!opened) continue;
    for (const WeakObjectPtr<GameWidgetBase>& other : Menus) {
      auto* opener = CastObject<GameWidgetBaseTwo>(other.Get());
      if (!opener || opener == opened) continue;  // a menu is never its own parent
      for (const WeakObjectPtr<OptionRow>& entry : opener->Entries) {
        const OptionRow* row = entry.Get();
        if (row && row->MenuClassToOpen && row->MenuClassToOpen == opened->GetClass()) opened->ParentWidget = opener;
      }
    }
  }
}

void ScreenBase::NavigateBack() {
  if (GameWidgetBase* child = LiveWidget(ActiveChild.Get())) {
    FireBackEvent.Raise(child);
    return;
  }
  if (QueryOpenMenuBackEvent.Raise(this)) {
    ScreenManager* manager = GetScreenManager();
    // The empty text keeps the message the screen shows.
    if (MessageMenu* message = manager ? manager->ShowMessageScreen(WideText()) : nullptr) {
      message->FirstAnswer = DelegateBinding<void()>();
      message->SecondAnswer = DelegateBinding<void()>();
      BindWeakMember(message->FirstAnswer, static_cast<GameWidgetBase*>(this), &GameWidgetBase::RaiseFirstAnswer);
      BindWeakMember(message->SecondAnswer, static_cast<GameWidgetBase*>(this), &GameWidgetBase::RaiseSecondAnswer);
    }
    return;
  }
  (void)CanNavigateBack();
  if (GameWidgetBase* menu = LiveWidget(CurrentMenu.Get())) FireBackEvent.Raise(menu);
}

bool ScreenBase::IsOpenMenu() {
  ScreenManager* manager = GetScreenManager();
  return manager && manager->OpenMenu.Get() == this;
}

GW_DESCRIBE_CLASS(ScreenBase, d) {
  d.Member("Title", &ScreenBase::Title)
      .Member("ShowsTitle", &ScreenBase::ShowsTitle)
      .Member("ActiveChild", &ScreenBase::ActiveChild)
      .Member("PreviousMenu", &ScreenBase::PreviousMenu)
      .Member("CurrentMenu", &ScreenBase::CurrentMenu)
      .Member("Menus", &ScreenBase::Menus);
  d.Event(ScreenBase::MenuEntryChangedEvent).Event(GameWidgetBase::FireBackEvent, &ScreenBase::HandleBackEvent);
}
