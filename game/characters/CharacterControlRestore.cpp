// Two small character operations that other characters' controllers and holds call: control
// given back after a hold lets its character go, and the reaction to a carrying blow.
#include "game/characters/AiWandering.h"
#include "game/characters/GameCharacter.h"
#include "runtime/world/ActorControlHooks.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/World.h"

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
