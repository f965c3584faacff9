/*
 * Ties a menu to the root menu's active child: refreshing puts the detail child there, hiding
 * takes out whichever child is there. Choosing an entry raises the back event after the base
 * handling.
 */
#include "game/screens/BackOnEntryMenu.h"

#include "game/screens/CategoryDataScreen.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"

void BackOnEntryMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  FireBackEvent.Raise(this);
}

void BackOnEntryMenu::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  ScreenManager* manager = GetScreenManager();
  auto* data = manager ? CastObject<CategoryDataScreen>(manager->RootMenu.Get()) : nullptr;
  GameWidgetBase* detail = data ? data->GetDetailChild() : nullptr;
  // A detail child is found only through a manager, so this one test covers the manager's use
  // below as well.
  if (!detail) return;
  manager->SetRootMenuActiveScreen(detail);
  detail->Show();
}

void BackOnEntryMenu::HideAndPrompt() {
  GameWidgetBaseTwo::HideAndPrompt();
  ScreenManager* manager = GetScreenManager();
  GameWidgetBase* child = manager ? manager->GetRootMenuActiveScreen() : nullptr;
  if (!child) return;
  child->FireScreenDeactivatedEvent();
  manager->SetRootMenuActiveScreen(nullptr);
}

GW_DESCRIBE_CLASS(BackOnEntryMenu, d) { (void)d; }
