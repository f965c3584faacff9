#pragma once
// PlayerCharacterAlt: the second player-side class the AI accepts as a target.
#include "game/characters/PlayerCharacterBase.h"

class PlayerCharacterAlt : public PlayerCharacterBase {
  GW_CLASS(PlayerCharacterAlt, PlayerCharacterBase)
};
