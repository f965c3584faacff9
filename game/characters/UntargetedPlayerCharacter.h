#pragma once
// UntargetedPlayerCharacter: a character the AI never acts on; it counts as exempt.
#include "game/characters/GameCharacter.h"

class UntargetedPlayerCharacter : public GameCharacter {
  GW_CLASS(UntargetedPlayerCharacter, GameCharacter)
};
