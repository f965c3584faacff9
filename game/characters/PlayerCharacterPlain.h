#pragma once
// PlayerCharacterPlain: a player-side character with nothing added; it counts as exempt.
#include "game/characters/PlayerCharacterBase.h"

class PlayerCharacterPlain : public PlayerCharacterBase {
  GW_CLASS(PlayerCharacterPlain, PlayerCharacterBase)
};
