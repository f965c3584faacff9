#pragma once
// BackOnEntryMenu: a menu in which choosing any entry goes back (its back event); closing it also
// deactivates and lets go of the root menu's active child.
#include "game/framework/GameWidgetBaseTwo.h"

class BackOnEntryMenu : public GameWidgetBaseTwo {
  GW_CLASS(BackOnEntryMenu, GameWidgetBaseTwo)

 public:
  void SetActiveEntry(OptionRow* entry) override;
  void HideAndPrompt() override;
};
