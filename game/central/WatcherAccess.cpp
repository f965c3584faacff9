/*
 * Handles a fallen character through a plain object pointer, from keeping the body to starting,
 * watching and checking its physics. Each function casts to GameCharacter first and skips other
 * classes.
 */
#include "game/central/CentralAccess.h"
#include "game/characters/FallenBodyKeeper.h"
#include "game/characters/GameCharacter.h"
#include "runtime/world/SkeletalMeshComponent.h"

void KeepFallenBody(ObjectBase* character) {
  auto* body = CastObject<GameCharacter>(character);
  // Health of exactly 0 counts as fallen; 0.5 does not. The other functions here do not test
  // health.
  if (!body || body->Health > 0.0f) return;
  if (FallenBodyKeeper* keeper = FallenBodyKeeper::ForWorld(body->GetWorld())) keeper->Keep(body);
}

bool IsFallenBodySimulating(ObjectBase* character) {
  auto* body = CastObject<GameCharacter>(character);
  const SkeletalMeshComponent* mesh = body ? body->GetMesh() : nullptr;
  return mesh && mesh->IsSimulatingPhysics();
}

void CheckFallenBodyAtRest(ObjectBase* character) {
  if (auto* body = CastObject<GameCharacter>(character)) body->CheckBodyRestingOnGround();
}

void StartFallenBodyPhysics(ObjectBase* character) {
  if (auto* body = CastObject<GameCharacter>(character)) body->EnableMeshPhysicsOnDeath();
}
