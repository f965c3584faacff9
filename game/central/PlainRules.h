#pragma once
// PlainRules: the rules object of worlds without runs.
#include "game/central/RulesBase.h"

class PlainRules : public RulesBase {
  GW_CLASS(PlainRules, RulesBase)

 public:
  ObjectBase* CharacterClass = nullptr;
};
