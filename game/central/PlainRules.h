#pragma once
// PlainRules: the rules object of worlds without runs.
#include "game/central/RulesBase.h"

class PlainRules : public RulesBase {
  GW_CLASS(PlainRules, RulesBase)

 public:
  // The character class for options without the bare-class text while the progress track holds.
  ClassRecord* AltCharacterClass = nullptr;
};
