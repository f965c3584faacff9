#pragma once
// FallenBodyKeeper: the world object that keeps fallen characters until their bodies settle. Each
// frame it switches a kept body to simulated physics while its mesh does not simulate, and once
// it does runs the first rest check and lets the character go (the check repeats on the
// character's own timer). A kept character that is gone is forgotten. The death sequence hands
// each body to the world's keeper once its death timer has run.
#include <vector>

#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/Actor.h"

class GameCharacter;
class World;

class FallenBodyKeeper : public Actor {
  GW_CLASS(FallenBodyKeeper, Actor)

 public:
  FallenBodyKeeper();
  // The world's keeper, made on first need (null without a world).
  static FallenBodyKeeper* ForWorld(World* world);
  // Keeps a dead character (a live one or null is ignored; a kept one is kept once).
  void Keep(GameCharacter* character);
  size_t GetKeptCount() const { return kept_.size(); }
  void Tick(float deltaSeconds) override;

 private:
  std::vector<WeakObjectRef> kept_;
};
