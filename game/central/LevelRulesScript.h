#pragma once
// LevelRulesScript: the script object of a level that names its rules class (the hub's level
// names the rules of play). At the level's start of play it makes the world's rules object of
// that class, unless the world already has one, and lets the local player's control take its
// character.
#include "runtime/world/Actor.h"

class LevelRulesScript : public Actor {
  GW_CLASS(LevelRulesScript, Actor)

 public:
  // A rules class (RulesBase or a data class derived from it); none: the level makes no rules.
  ClassRecord* RulesClass = nullptr;

  void OnStartPlay() override;
};
