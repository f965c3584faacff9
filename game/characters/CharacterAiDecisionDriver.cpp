#include "game/characters/CharacterAiDecisionDriver.h"

#include "game/characters/AiControlledCharacter.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAiController.h"
#include "runtime/ai/LogicComponent.h"
#include "runtime/object/Objects.h"

void ResolveAttack(CharacterAiController& controller) {
  controller.IsAttacking = true;
  if (AiControlledCharacter* creature = controller.GetAiCharacter()) creature->StopMoving();
  controller.IsAttacking = false;
  if (controller.AttackWindowOpen) return;
  controller.ActionCooldown = AiTuning::KillCooldown;
  controller.KillTarget();
}

void RunCharacterAiDecisions(CharacterAiController& controller) {
  const AiControlledCharacter* creature = controller.GetAiCharacter();
  if (!creature || creature->Health <= 0.0f || controller.IsAttacking) return;
  if (controller.UpdateCanAttack()) {
    ResolveAttack(controller);
    return;
  }
  if (controller.CanActOnTarget()) {
    if (!controller.ChaseTarget()) controller.ReturnToLeash();
    return;
  }
  if (!controller.FollowPatrolRoute()) controller.UpdateWander();
}

bool InstallCharacterAiDecisionDriver(CharacterAiController& controller) {
  LogicComponent* logic = controller.GetLogic();
  if (!logic) return false;
  WeakObjectRef owner(&controller);
  logic->SetDecisionDriver([owner](LogicComponent&, float) {
    if (auto* self = CastObject<CharacterAiController>(owner.Get())) RunCharacterAiDecisions(*self);
  });
  if (!logic->IsRunning()) logic->RunLogicAsset(controller.LogicAsset);
  return logic->IsRunning();
}
