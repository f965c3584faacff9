#pragma once
// PlayerCharacterBase: the base of every player-side character class. For now only the members
// that other code reads.
#include <cstdint>

#include "game/characters/GameCharacter.h"

class PlayerCharacterBase : public GameCharacter {
  GW_CLASS(PlayerCharacterBase, GameCharacter)
 public:
  // A breath hold is in progress (the AI treats a holding target as harder to notice).
  uint8_t IsHoldingBreath = 0;
};
