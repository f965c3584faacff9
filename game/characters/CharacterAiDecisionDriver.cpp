/*
 * Runs a creature's behaviour as a small state machine, once per call from its logic component.
 * RunCharacterAiDecisions times the creature's current state and moves it on when the time is up;
 * in state 0 DecideWhileFree picks one action in a fixed order of priority. The clocks and the
 * sequence position live on the controller, so each creature keeps its own.
 */
#include "game/characters/CharacterAiDecisionDriver.h"

#include "game/characters/AiControlledCharacter.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/GameCharacter.h"
#include "runtime/ai/LogicComponent.h"
#include "runtime/object/Objects.h"
#include "runtime/world/World.h"

using namespace AiDriverTuning;

void ResolveAttack(CharacterAiController& controller) {
  controller.IsAttacking = true;
  if (AiControlledCharacter* creature = controller.GetAiCharacter()) creature->StopMoving();
  controller.IsAttacking = false;
  // With the window open the target survives and no cool-down starts. IsAttacking is already false
  // again here, so DecideWhileFree is not held up on either path.
  if (controller.AttackWindowOpen) return;
  controller.ActionCooldown = AiTuning::KillCooldown;
  controller.KillTarget();
}

namespace {
constexpr uint8_t kSequenceSteps[4] = {1, 3, 4, 6};

// The attack's sequence: each step once, at its time in state 5; true when the last one ran.
bool PlayAttackSequence(CharacterAiController& controller, AiControlledCharacter& creature) {
  // A loop, not a single test, so one long frame that passes two step times runs both steps in
  // order. The count is tested before the table is read, which keeps the index within the four
  // entries.
  while (controller.DriverSequenceStep < 4 &&
         controller.DriverStateTime >= AttackStepTimes[controller.DriverSequenceStep]) {
    creature.ApplySequenceStep(kSequenceSteps[controller.DriverSequenceStep]);
    ++controller.DriverSequenceStep;
  }
  return controller.DriverSequenceStep >= 4;
}

float WorldTimeOf(const CharacterAiController& controller) {
  const World* world = controller.GetWorld();
  return world ? world->GetTimeSeconds() : 0.0f;
}

bool MayLeap(const CharacterAiController& controller) {
  // DriverLeapTime starts at -1.0e9, so the first leap does not have to wait for LeapInterval.
  return WorldTimeOf(controller) - controller.DriverLeapTime >= LeapInterval;
}

void NoteLeap(CharacterAiController& controller, AiControlledCharacter& creature) {
  controller.LeapToSurface();
  controller.DriverLeapTime = WorldTimeOf(controller);
  // Without this reset a creature that was stuck before the leap would still count as stuck when
  // the interval has passed, and leap again.
  creature.StuckTime = 0.0f;
}

// The leap at the target: aimed along the way to it, landing where TryLeapAtTarget found ground.
bool LeapAtTarget(CharacterAiController& controller, AiControlledCharacter& creature, const GameCharacter& target) {
  if (!MayLeap(controller)) return false;
  // TryLeapAtTarget searches along the way to MoveGoal, so the goal must be on the target first.
  // It stays there even if no landing spot is found.
  controller.SetControllerTargetPoint(AiLocationOf(&target));
  if (!controller.TryLeapAtTarget()) return false;
  Vector3 facing = controller.DirectionToTarget();
  // Dropping the height keeps the creature level: a target above or below turns it but does not
  // pitch it.
  facing.z = 0.0f;
  controller.LeapTransform = Transform::Identity();
  controller.LeapTransform.rotation = Rotation::FromDirection(facing).ToQuaternion();
  controller.LeapTransform.translation = controller.LeapLandingPoint;
  controller.IsPursuing = true;  // a leap at the target chases it directly
  NoteLeap(controller, creature);
  return true;
}

bool LeapOntoSurfaceWhenStuck(CharacterAiController& controller, AiControlledCharacter& creature) {
  // The surface search comes last, so it runs only when a leap would be allowed at once.
  if (creature.StuckTime < StuckLeapTime || !MayLeap(controller) || !controller.ChooseSurfaceLeapTransform())
    return false;
  NoteLeap(controller, creature);
  return true;
}

void DecideWhileFree(CharacterAiController& controller, AiControlledCharacter& creature) {
  if (controller.IsAttacking || creature.LeapTimeLeft > 0.0f) return;
  // A stop (StopMoving) holds until movement is switched on again; a free creature moves.
  if (!creature.IsMoving) creature.SetMoving(true);
  // Called for the entry it writes to the AI memory; the answer is not needed here.
  controller.UpdateCanAttack();
  if (LeapOntoSurfaceWhenStuck(controller, creature)) return;
  if (controller.CanActOnTarget()) {
    const GameCharacter* target = controller.GetCurrentTarget();
    if (target && controller.HasLineOfSightToTarget()) {
      const bool inRange = controller.DistanceToTarget() < ChargeRange;
      // A target in range but outside the leash gets neither charge nor leap and falls through to
      // the chase, as does one out of sight.
      if (inRange && creature.IsWithinLeash(AiLocationOf(target))) {
        creature.BeginCharge(AiLocationOf(target));
        return;
      }
      if (!inRange && LeapAtTarget(controller, creature, *target)) return;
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
  // The frame that first sees a state counts as time 0. With frames of 0.1 s, the third frame in a
  // state reads 0.2. Restarting the sequence here lets the next attack begin at its first step.
  if (state != controller.DriverChargeState) {
    controller.DriverChargeState = state;
    controller.DriverStateTime = 0.0f;
    controller.DriverSequenceStep = 0;
  } else {
    controller.DriverStateTime += deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
  }
  // State 1 times out into 6, which like 4 leads back to 0 after RecoverTime. State 2 leads to 3,
  // which has no time limit here, so the driver waits for something else to end it.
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
  // The callback holds the controller weakly, so a logic component that outlives it does nothing
  // instead of using a destroyed object.
  WeakObjectRef owner(&controller);
  logic->SetDecisionDriver([owner](LogicComponent&, float deltaSeconds) {
    if (auto* self = CastObject<CharacterAiController>(owner.Get())) RunCharacterAiDecisions(*self, deltaSeconds);
  });
  // Logic that is already running is not started again; a second possession only replaces the
  // driver.
  if (!logic->IsRunning()) logic->RunLogicAsset(controller.LogicAsset.Get());
  return logic->IsRunning();
}
