#pragma once
// AnswerForwardMenu: a menu that hands a choice on: the chosen entry's own chosen event, then
// the menu's first-answer event (raised also when no entry is given).
#include "game/framework/GameWidgetBaseTwo.h"

class AnswerForwardMenu : public GameWidgetBaseTwo {
  GW_CLASS(AnswerForwardMenu, GameWidgetBaseTwo)

 public:
  void SetActiveEntry(OptionRow* entry) override;
};
