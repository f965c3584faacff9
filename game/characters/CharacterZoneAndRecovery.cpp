// The zone a character stands in, and its way back when the level under it goes.
#include "game/central/CentralAccess.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/NpcControllerBase.h"
#include "game/library/GameScriptLibrary.h"
#include "runtime/ai/AiControl.h"
#include "runtime/world/TriggerZone.h"
#include "runtime/world/World.h"

namespace {
// Ours: where the recovery looks for ground, ahead and down from the character.
const Vector3 kRecoveryProbeDirection(0.0f, 0.0f, -1.0f);
constexpr float kRecoveryProbeDistance = 50.0f;
}  // namespace

void GameCharacter::OnCapsuleOverlapBegins(ShapeComponent*, Actor* other, ShapeComponent*) { OnZoneEntered(other); }
void GameCharacter::OnCapsuleOverlapEnds(ShapeComponent*, Actor* other, ShapeComponent*) { OnZoneLeft(other); }

void GameCharacter::OnZoneEntered(Actor* other) {
  if (other && other->IsA(TriggerZone::StaticClass())) ZoneActor = other;
}

void GameCharacter::OnZoneLeft(Actor* other) {
  if (other && other->IsA(TriggerZone::StaticClass())) ZoneActor = nullptr;
}

void GameCharacter::RecoverFromFall(Level* level, World* world) {
  if (!level || world != GetWorld() || level == GetLevel() || IsLocallyControlled || WorldRulesIsRunRules(this)) return;
  Vector3 probe = GetLocation() + kRecoveryProbeDirection * kRecoveryProbeDistance;
  if (GameScriptLibrary::ProjectPointOntoGround(this, probe)) return;
  SetLocation(StartLocation);
  if (auto* ai = CastObject<AiControl>(GetController())) ai->StopMovement();
  if (auto* npc = CastObject<NpcControllerBase>(GetController())) {
    npc->DeactivateLogic();
    npc->ActivateLogic();
    npc->SetComponentActive(false);
    npc->SetComponentActive(true);
  }
}
