#pragma once
// PlayerCharacterPlain: a player-side character with nothing added; it counts as exempt, and its
// movement stat does not run.
#include "game/characters/PlayerCharacterBase.h"

class PlayerCharacterPlain : public PlayerCharacterBase {
  GW_CLASS(PlayerCharacterPlain, PlayerCharacterBase)
 public:
  PlayerCharacterPlain() { MovementStatActive = false; }
};
