#pragma once
// RulesBase: the game's base of the world's rules object. PlainRules is the variant without run
// logic, RunRules the rules object of play. A world keeps its rules object in its rules slot.
#include "core/SharedHolder.h"
#include "game/central/HoldRecord.h"
#include "game/base/NamedBindingList.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class RulesBase : public Actor {
  GW_CLASS(RulesBase, Actor)

 public:
  RulesBase();

  // The class of the player's screen overlay that the world makes for each player.
  ClassRecord* ScreenOverlayClass = nullptr;

  WeakObjectPtr<ObjectBase> HoldRecordOwner;
  WeakObjectPtr<ObjectBase> HoldTarget;
  WeakObjectPtr<ObjectBase> HoldWidget;
  WeakObjectPtr<ObjectBase> CharacterClassSource;
  WeakObjectPtr<ObjectBase> SpawnSpot;
  WeakObjectPtr<ObjectBase> BroadcastTarget;

  // The player's character classes, the flag handlers and the running hold.
  ClassRecord* CharacterClass = nullptr;
  ClassRecord* SecondCharacterClass = nullptr;
  NamedBindingList FlagEvent;
  SharedHolder<HoldRecord> Hold;
  // The class the runtime spawns for a player without one (set by the option step).
  ClassRecord* DefaultCharacterClass = nullptr;
  // Set on the rules a level made: the local player's control takes a character of
  // CharacterClass at its start of play (a test that places its own character leaves it unset).
  uint8_t SpawnsPlayerCharacter = 0;

  // The running hold advances every frame.
  void Tick(float deltaSeconds) override;
};
