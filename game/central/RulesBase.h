#pragma once
// RulesBase: the game's base of the world's rules object. PlainRules is the variant without run
// logic, RunRules the rules object of play.
#include "runtime/object/ObjectBase.h"

class RulesBase : public ObjectBase {
  GW_CLASS(RulesBase, ObjectBase)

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
