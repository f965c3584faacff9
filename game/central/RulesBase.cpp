#include "game/central/RulesBase.h"

#include "game/central/PlainRules.h"
#include "runtime/reflect/Describe.h"

RulesBase::RulesBase() {
  // The overlay class comes with the player's screen overlay; until a world names one, players
  // get none.
  ScreenOverlayClass = nullptr;
  // The running hold advances every frame.
  primaryTick.canEverTick = true;
}

GW_DESCRIBE_CLASS(RulesBase, d) {
  d.Member("ScreenOverlayClass", &RulesBase::ScreenOverlayClass)
      .Member("CharacterClass", &RulesBase::CharacterClass)
      .Member("SecondCharacterClass", &RulesBase::SecondCharacterClass);
}

GW_DESCRIBE_CLASS(PlainRules, d) { d.Member("AltCharacterClass", &PlainRules::AltCharacterClass); }
