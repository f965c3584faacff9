// What the actor code asks of the character using an actor (game/framework/ActorUserAccess.h).
#include "game/framework/ActorUserAccess.h"

#include "game/characters/GameCharacter.h"
#include "game/framework/HeldObjectComponent.h"

bool IsUserHeldOrPoseLocked(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game && (game->IsHeld || game->IsPoseLocked());
}

bool UserMayUseObjects(const ObjectBase* character) { return CastObject<GameCharacter>(character) != nullptr; }

void SetUserContactCooldown(ObjectBase* character, float seconds) {
  if (auto* game = CastObject<GameCharacter>(character)) game->ContactCooldown = seconds;
}

HeldObjectComponent* GetUserHolder(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game ? CastObject<HeldObjectComponent>(game->HeldObjects) : nullptr;
}
