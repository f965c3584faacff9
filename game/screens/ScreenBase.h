#pragma once
// ScreenBase: the widget of every navigable screen: its title, its active child, and its menus
// with the current and the previous one. Its construction step (BaseInitialize) marks it to be
// put on screen by a show, appends it to the open screens of its world's screen manager, collects
// the menus of its tree (binding its menu-entry-changed event to each) and links every menu that
// another of its menus opens to that menu.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"

class GameWidgetBaseTwo;
class OptionRow;

class ScreenBase : public GameWidgetBase {
  GW_CLASS(ScreenBase, GameWidgetBase)

 public:
  // Raised through each collected menu's OnActiveEntryChanged with the menu and its new entry.
  static inline const ScriptEvent<void(GameWidgetBaseTwo*, OptionRow*)> MenuEntryChangedEvent{
      "MenuEntryChangedEvent", {"Menu", "Entry"}};

  void BaseInitialize() override;
  // The back step: an active child gets the back event; else, when the query answers true, the
  // message screen asks with this screen's two answer events; else the current menu gets the
  // back event. Subclasses run it first and add their own steps.
  virtual void NavigateBack();
  // Asked by the back step; its answer decides nothing there (every screen answers true).
  virtual bool CanNavigateBack() const { return true; }
  // The native side of the back event: the back step.
  void HandleBackEvent() { NavigateBack(); }
  // True when the screen is its screen manager's open menu.
  bool IsOpenMenu();

  WideText Title;
  uint8_t ShowsTitle = 1;
  WeakObjectPtr<GameWidgetBase> ActiveChild;
  WeakObjectPtr<GameWidgetBase> PreviousMenu;
  WeakObjectPtr<GameWidgetBase> CurrentMenu;
  DynamicArray<WeakObjectPtr<GameWidgetBase>> Menus;

 private:
  // Binds the event to the menu and to every menu below it in its child list; lists the menu.
  void CollectMenu(GameWidgetBaseTwo* menu);
  void BindMenuTree(GameWidgetBaseTwo* menu, DynamicArray<GameWidgetBaseTwo*>& bound);
  // Each menu another menu of this screen opens (an entry's menu class, exactly the menu's class)
  // gets that menu as its parent; the last such menu wins.
  void LinkOpenedMenus();
};
