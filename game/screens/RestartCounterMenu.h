#pragma once
// RestartCounterMenu: the menu that restarts the run at a chosen counter. Choosing its restart
// row restarts the world's run rules at the counter row's index, then switches the two named
// menus; going back switches them as well.
#include "game/framework/GameWidgetBaseTwo.h"

class OptionRow;

class RestartCounterMenu : public GameWidgetBaseTwo {
  GW_CLASS(RestartCounterMenu, GameWidgetBaseTwo)

 public:
  // The rows' child names in the class's tree (our choice); a missing row never matches.
  static constexpr const char* kFirstRowName = "FirstRow";
  static constexpr const char* kCounterRowName = "CounterRow";
  static constexpr const char* kRestartRowName = "RestartRow";

  void OnTreeInitialized() override;
  void SetActiveEntry(OptionRow* entry) override;
  void NavigateBack() override;
  // Bound to the first row's index changes for the menu's script; natively a step changes nothing.
  void OnIndexChanged(int32_t index) { (void)index; }

  WeakObjectPtr<OptionRow> FirstRow;
  WeakObjectPtr<OptionRow> CounterRow;
  WeakObjectPtr<OptionRow> RestartRow;
};
