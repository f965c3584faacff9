#pragma once
// BackOnEntryMenu: a menu in which choosing any entry goes back (its back event); closing it also
// deactivates and lets go of the root menu's active child.
#include "game/framework/GameWidgetBaseTwo.h"

class BackOnEntryMenu : public GameWidgetBaseTwo {
  GW_CLASS(BackOnEntryMenu, GameWidgetBaseTwo)

 public:
  void SetActiveEntry(OptionRow* entry) override;
  // After the base: under a category data screen root, the root's detail child becomes its
  // active child and is shown.
  void RefreshEntries() override;
  void HideAndPrompt() override;
};
