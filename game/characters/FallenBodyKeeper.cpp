#include "game/characters/FallenBodyKeeper.h"

#include <algorithm>

#include "game/characters/GameCharacter.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/SkeletalMeshComponent.h"

GW_DESCRIBE_CLASS(FallenBodyKeeper, d) { (void)d; }

FallenBodyKeeper::FallenBodyKeeper() { primaryTick.canEverTick = true; }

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
    if (!mesh->IsSimulatingPhysics()) {
      character->EnableMeshPhysicsOnDeath();
      return false;
    }
    character->CheckBodyRestingOnGround();
    return true;
  });
}
