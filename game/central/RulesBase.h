#pragma once
// RulesBase: the game's base of the world's rules object. PlainRules is the variant without run
// logic, RunRules the rules object of play. A world keeps its rules object in its rules slot.
#include "runtime/world/Actor.h"

class RulesBase : public Actor {
  GW_CLASS(RulesBase, Actor)

 public:
  RulesBase();

  // The class of the player's screen overlay that the world makes for each player.
  ClassRecord* ScreenOverlayClass = nullptr;

  ObjectBase* HoldRecordOwner = nullptr;
  ObjectBase* HoldTarget = nullptr;
  ObjectBase* HoldWidget = nullptr;
  ObjectBase* CharacterClassSource = nullptr;
  ObjectBase* SpawnSpot = nullptr;
  ObjectBase* BroadcastTarget = nullptr;
};
