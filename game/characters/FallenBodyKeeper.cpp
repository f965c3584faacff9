/*
 * Holds weak references to dead characters and works through them once a frame: Keep fills the
 * list, and Tick empties it by dropping an entry once its body simulates physics or its character
 * or mesh is gone.
 */
#include "game/characters/FallenBodyKeeper.h"

#include <algorithm>

#include "game/characters/GameCharacter.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

GW_DESCRIBE_CLASS(FallenBodyKeeper, d) { (void)d; }

FallenBodyKeeper::FallenBodyKeeper() { primaryTick.canEverTick = true; }

FallenBodyKeeper* FallenBodyKeeper::ForWorld(World* world) {
  if (!world) return nullptr;
  std::vector<Actor*> keepers;
  CollectWorldActorsOfClass(world, StaticClass(), keepers);
  if (!keepers.empty()) return static_cast<FallenBodyKeeper*>(keepers.front());
  return world->CreateActor<FallenBodyKeeper>();
}

void FallenBodyKeeper::Keep(GameCharacter* character) {
  if (!character || character->IsAlive()) return;
  for (const WeakObjectRef& ref : kept_)
    if (ref.Get() == character) return;
  kept_.emplace_back(character);
}

void FallenBodyKeeper::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  std::erase_if(kept_, [](const WeakObjectRef& ref) {
    auto* character = ref.GetAs<GameCharacter>();
    if (!character || character->IsPendingKill()) return true;
    const SkeletalMeshComponent* mesh = character->GetMesh();
    if (!mesh) return true;
    // A body stays listed after the switch to physics, so its first rest check falls in a later
    // tick, when the simulation has had time to move it.
    if (!mesh->IsSimulatingPhysics()) {
      character->EnableMeshPhysicsOnDeath();
      return false;
    }
    character->CheckBodyRestingOnGround();
    return true;
  });
}
