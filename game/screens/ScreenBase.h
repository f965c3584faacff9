#pragma once
// ScreenBase: the widget of every navigable screen: its title, its active child, and its menus
// with the current and the previous one. Its construction step (BaseInitialize) marks it to be
// put on screen by a show, appends it to the open screens of its world's screen manager, collects
// the menus of its tree (binding its menu-entry-changed event to each) and links every menu that
// another of its menus opens to that menu. The navigation events (back, confirm, the four
// directions) go on to its active child, or, without one, to its current menu; closing it
// deactivates every menu from the current one up to the screen.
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
  // True when the screen is its screen manager's open menu.
  bool IsOpenMenu();

  // The refresh that completes a show: the menu overlay shows this screen's title (its title row
  // collapsed for an empty title; the whole overlay hidden when ShowsTitle is clear), and the
  // first of the screen's menus is opened.
  void OnShown() override;
  // Opens the menu of the class in the screen's tree (a class that is no menu class changes
  // nothing): the menus open above it are deactivated, a menu already open is closed back to its
  // parent, any other one is shown and placed beside the entry that opened it.
  virtual void NavigateToMenu(ClassRecord* menuClass);
  // The menu's active entry opens its screen (a screen class) or else its menu (a menu class).
  void FollowActiveEntry(GameWidgetBaseTwo* menu);
  // Places a shown menu beside its opener: to the right of the parent menu's active entry (or at
  // the open menu's second entry for a menu without a parent), moved up an anchor height at a
  // time until its bottom is inside the screen. Never a menu with SpareFlag set.
  virtual void PlaceMenu(GameWidgetBaseTwo* parent, GameWidgetBaseTwo* shown);
  // The deepest chain of open menus a navigation closes (our choice; a chain is never this deep).
  static constexpr int32_t kMaxMenuDepth = 64;
  // The name of the overlay's title row (our choice).
  static constexpr const char* kOverlayTitleRowName = "TitleRow";

  // The back step: the active child's back event; else, when the open-menu query answers true,
  // the message screen asks with the screen's two answer events; else the current menu's back
  // event. Subclasses run it first and add their own steps.
  virtual void NavigateBack();
  // The confirm step: the active child's confirm event, else the current menu's.
  virtual void ConfirmStep();
  // The direction events' native side: each is forwarded, with its released value, to the active
  // child or else to the current menu.
  virtual void OnSecondaryNegative(bool released);
  virtual void OnSecondaryPositive(bool released);
  virtual void OnPrimaryNegative(bool released);
  virtual void OnPrimaryPositive(bool released);
  // After the base close: the current menu, then each menu above it up to the screen, is
  // deactivated; PreviousMenu ends on the outermost.
  void HideAndPrompt() override;
  // The native handlers of the events (bound in the Describe block). A menu's new active entry
  // is followed to the screen or menu it opens.
  void HandleMenuEntryChanged(GameWidgetBaseTwo* menu, OptionRow* entry);
  void HandleBackEvent();
  void HandleConfirmEvent();
  void HandleSecondaryNegative(bool released);
  void HandleSecondaryPositive(bool released);
  void HandlePrimaryNegative(bool released);
  void HandlePrimaryPositive(bool released);

  WideText Title;
  uint8_t ShowsTitle = 1;
  WeakObjectPtr<GameWidgetBase> ActiveChild;
  WeakObjectPtr<GameWidgetBase> PreviousMenu;
  WeakObjectPtr<GameWidgetBase> CurrentMenu;
  DynamicArray<WeakObjectPtr<GameWidgetBase>> Menus;

 private:
  // The first menu of the screen's tree of exactly the class; null when none.
  GameWidgetBaseTwo* FindMenuOfClassInTree(ClassRecord* menuClass);
  // The widget the navigation events go on to: the active child, else the current menu.
  GameWidgetBase* NavigationTarget() const;
  // Binds the event to the menu and to every menu below it in its child list; lists the menu.
  void CollectMenu(GameWidgetBaseTwo* menu);
  void BindMenuTree(GameWidgetBaseTwo* menu, DynamicArray<GameWidgetBaseTwo*>& bound);
  // Each menu another menu of this screen opens (an entry's menu class, exactly the menu's class)
  // gets that menu as its parent; the last such menu wins.
  void LinkOpenedMenus();
};
