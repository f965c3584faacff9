#include "game/central/CentralAccess.h"
#include "game/characters/FallenBodyKeeper.h"
#include "game/characters/GameCharacter.h"

void KeepFallenBody(ObjectBase* character) {
  auto* body = CastObject<GameCharacter>(character);
  if (!body || body->Health > 0.0f) return;
  if (FallenBodyKeeper* keeper = FallenBodyKeeper::ForWorld(body->GetWorld())) keeper->Keep(body);
}
