#include "game/characters/CharacterAiDecisionDriver.h"

#include "game/characters/AiControlledCharacter.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/GameCharacter.h"
#include "runtime/ai/LogicComponent.h"
#include "runtime/object/Objects.h"

using namespace AiDriverTuning;

void ResolveAttack(CharacterAiController& controller) {
  controller.IsAttacking = true;
  if (AiControlledCharacter* creature = controller.GetAiCharacter()) creature->StopMoving();
  controller.IsAttacking = false;
  if (controller.AttackWindowOpen) return;
  controller.ActionCooldown = AiTuning::KillCooldown;
  controller.KillTarget();
}

namespace {
constexpr uint8_t kSequenceSteps[4] = {1, 3, 4, 6};

// The attack's sequence: each step once, at its time in state 5; true when the last one ran.
bool PlayAttackSequence(CharacterAiController& controller, AiControlledCharacter& creature) {
  while (controller.DriverSequenceStep < 4 &&
         controller.DriverStateTime >= AttackStepTimes[controller.DriverSequenceStep]) {
    creature.ApplySequenceStep(kSequenceSteps[controller.DriverSequenceStep]);
    ++controller.DriverSequenceStep;
  }
  return controller.DriverSequenceStep >= 4;
}

void DecideWhileFree(CharacterAiController& controller, AiControlledCharacter& creature) {
  if (controller.IsAttacking) return;
  // A stop (StopMoving) holds until movement is switched on again; a free creature moves.
  if (!creature.IsMoving) creature.SetMoving(true);
  controller.UpdateCanAttack();
  if (controller.CanActOnTarget()) {
    const GameCharacter* target = controller.GetCurrentTarget();
    if (target && controller.HasLineOfSightToTarget() && controller.DistanceToTarget() < ChargeRange &&
        creature.IsWithinLeash(AiLocationOf(target))) {
      creature.BeginCharge(AiLocationOf(target));
      return;
    }
    if (!controller.ChaseTarget()) controller.ReturnToLeash();
    return;
  }
  if (!controller.FollowPatrolRoute()) controller.UpdateWander();
}
}  // namespace

void RunCharacterAiDecisions(CharacterAiController& controller, float deltaSeconds) {
  AiControlledCharacter* creature = controller.GetAiCharacter();
  if (!creature || creature->Health <= 0.0f) return;
  const uint8_t state = creature->AiState;
  if (state != controller.DriverChargeState) {
    controller.DriverChargeState = state;
    controller.DriverStateTime = 0.0f;
    controller.DriverSequenceStep = 0;
  } else {
    controller.DriverStateTime += deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
  }
  switch (state) {
    case 0:
      DecideWhileFree(controller, *creature);
      break;
    case 1:
      if (controller.DriverStateTime >= AimTimeout) creature->SetAiState(6);
      break;
    case 2:
      if (controller.DriverStateTime >= PoiseTime) creature->SetAiState(3);
      break;
    case 4:
    case 6:
      if (controller.DriverStateTime >= RecoverTime) creature->SetAiState(0);
      break;
    case 5:
      if (PlayAttackSequence(controller, *creature)) creature->SetAiState(0);
      break;
    default:
      break;
  }
}

bool InstallCharacterAiDecisionDriver(CharacterAiController& controller) {
  LogicComponent* logic = controller.GetLogic();
  if (!logic) return false;
  WeakObjectRef owner(&controller);
  logic->SetDecisionDriver([owner](LogicComponent&, float deltaSeconds) {
    if (auto* self = CastObject<CharacterAiController>(owner.Get())) RunCharacterAiDecisions(*self, deltaSeconds);
  });
  if (!logic->IsRunning()) logic->RunLogicAsset(controller.LogicAsset.Get());
  return logic->IsRunning();
}
