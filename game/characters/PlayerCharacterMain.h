#pragma once
// PlayerCharacterMain: the player-side character the computer-controlled characters hunt. For
// now only the members that other code reads.
#include "game/characters/PlayerCharacterBase.h"

class PlayerCharacterMain : public PlayerCharacterBase {
  GW_CLASS(PlayerCharacterMain, PlayerCharacterBase)
 public:
  // The actor the character currently uses (set by that actor); the AI leaves it alone then.
  Actor* UsedActor = nullptr;
  // Set and read by script; the AI leaves the character alone while it is set.
  ObjectBase* MarkedObject = nullptr;
};
