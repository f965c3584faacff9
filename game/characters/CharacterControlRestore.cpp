// Small character operations that other characters' controllers and holds call: control given
// back after a hold lets its character go, the reaction to a carrying blow, and the restart of
// the level when the local player's character leaves the world.
#include "game/central/CentralAccess.h"
#include "game/characters/AiWandering.h"
#include "game/characters/GameCharacter.h"
#include "runtime/world/ActorControlHooks.h"
#include "runtime/world/Controller.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

void GameCharacter::RestoreControlCallback() {
  if (CharacterMovementComponent* motion = GetCharacterMovement()) motion->SetMovementMode(MovementMode::Flying, 0);
  World* world = GetWorld();
  ActorControlHookA(this, world ? world->GetFirstLocalPlayerControl() : nullptr);
}

void GameCharacter::ReactToHit(Actor* attacker, float strength) {
  if (!attacker || !(strength > 0.0f)) return;
  Vector3 away = AiLocationOf(this) - AiLocationOf(attacker);
  away.z = 0.0f;
  LaunchCharacter(AiUnitVector(away) * strength, true, false);
}

void GameCharacter::OnOutOfWorld(ClassRecord* damageType) { RestartLevelOnEnd(damageType); }

void GameCharacter::RestartLevelOnEnd(ClassRecord* damageType) {
  // Asked before the runtime ends the character, which lets its controller go.
  const bool wasLocal = IsLocalPlayerControl(GetController());
  // The world and the level's name are taken first as well: the character is gone afterwards.
  World* world = wasLocal ? GetWorld() : nullptr;
  std::u16string level = wasLocal ? GetCurrentLevelName(this, true) : std::u16string();
  if (level.empty()) level = kRestartFallbackLevel;
  Character::OnOutOfWorld(damageType);
  if (world) TravelToLevelNamed(world, NameValue(std::u16string_view(level)), true);
}
