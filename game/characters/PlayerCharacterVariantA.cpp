/*
 * Runs the scoring and the damage reaction of a character driven by an NPC controller. The start
 * of play binds the rules object's handler into ScoreHandlers. TryScore later checks the
 * controller's decision state, moves the controller on, counts, and reports to script first, then
 * to those bindings.
 */
#include "game/characters/PlayerCharacterVariantA.h"

#include "game/central/CentralAccess.h"
#include "game/characters/CharacterDamageTypes.h"
#include "game/characters/NpcControllerVariantA.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(PlayerCharacterVariantA, d) {
  d.Member("VariantAFlagA", &PlayerCharacterVariantA::VariantAFlagA)
      .Member("ScoreCount", &PlayerCharacterVariantA::ScoreCount)
      .Member("VariantAFlagB", &PlayerCharacterVariantA::VariantAFlagB)
      .Member("VariantAStartLocation", &PlayerCharacterVariantA::VariantAStartLocation);
  d.Function("TryScore", &PlayerCharacterVariantA::TryScore, {"Argument"});
  d.Event(PlayerCharacterVariantA::ScoreChanged);
}

NameValue PlayerCharacterVariantA::RulesScoreHandlerName() { return NameValue("OnCharacterScored"); }

PlayerCharacterVariantA::PlayerCharacterVariantA() {
  SubclassTuning[0] = 80.0f;
  SubclassTuning[1] = 420.0f;
  BreathRegenRate = 2.0f;
  StaminaRegenRate = 2.0f;
  MovementStatLimit = -1.0f;
  MovementStatActive = false;
  autoPossessAi = 3;
}

float PlayerCharacterVariantA::TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController,
                                          Actor* causer) {
  // Tested before the base class handles the hit, so Health is the value from before it: a
  // character already at 0 gets no effect.
  if (IsDamageTypeOf(event.damageTypeClass, ImmuneClassDamageType::StaticClass()) && !IsHeld && Health > 0.0f)
    StartStatusEffect(DamageStatusName(), DamageStatusSeconds, 1, causer);
  return PlayerCharacterBase::TakeDamage(amount, event, instigatorController, causer);
}

void PlayerCharacterVariantA::OnStartPlay() {
  PlayerCharacterBase::OnStartPlay();
  BindSensingForwarders(true);
  VariantAStartLocation = GetRootComponent() ? GetRootComponent()->GetWorldLocation() : Vector3::Zero();
  World* world = GetWorld();
  // Without a world, or with rules that are not RunRules, no handler is bound here.
  if (RunRules* rules = AsRunRules(world ? world->GetRulesObject() : nullptr))
    AddUniqueDynamicBinding(ScoreHandlers, RulesObject(rules), RulesScoreHandlerName());
}

void PlayerCharacterVariantA::TryScore(int32_t argument) {
  using namespace VariantATuning;
  auto* controller = CastObject<NpcControllerVariantA>(GetController());
  if (!controller) return;
  const NameValue state = controller->GetDecisionState();
  // Without VariantAFlagB only ScoringState passes, so the RefusedState test below matters only
  // when the flag is set.
  if ((state != ScoringState() || !controller->ScoreReady) && !VariantAFlagB) return;
  if (state == RefusedState()) return;
  controller->ScoreStep(ScoredState());
  ++ScoreCount;
  ScoreChanged.Raise(this, argument, ScoreCount);
  // Handlers receive a bare pointer to this block, so its field order and types must match their
  // parameters. The first score passes count 1.
  struct {
    PlayerCharacterVariantA* character;
    int32_t count;
  } parameters{this, ScoreCount};
  BroadcastNamedBindings(ScoreHandlers, &parameters);
}
