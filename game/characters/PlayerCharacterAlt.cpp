/*
 * Sets up a character variant whose overlay follows its movement stat, and reports two events to
 * outside counters: a felling by the player and a takeover by an AI. The overlay handle made at
 * the start of play is refreshed on each living tick. The overrides call their base first and
 * build on the state it leaves.
 */
#include "game/characters/PlayerCharacterAlt.h"

#include "game/central/CentralAccess.h"
#include "game/library/GameScriptLibrary.h"
#include "runtime/ai/AiControl.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(PlayerCharacterAlt, d) {
  d.Member("StatOverlayReference", &PlayerCharacterAlt::StatOverlayReference);
  d.Function("GetStatOverlayLevel", &PlayerCharacterAlt::GetStatOverlayLevel);
}

PlayerCharacterAlt::PlayerCharacterAlt() {
  SubclassTuning[0] = 80.0f;
  SubclassTuning[1] = 470.0f;
  BreathRegenRate = 2.0f;
  StaminaRegenRate = 2.0f;
  PlayerSideFlag = true;
  MovementStatLimit = 75.0f;
  CharacterKind = 1;
  ScriptFlagE = true;
  RepeatInterval = 0.5f;
}

void PlayerCharacterAlt::OnStartPlay() {
  PlayerCharacterBase::OnStartPlay();
  BindSensingForwarders(false);
  // A class that is already set wins; the lazy reference is resolved only without one.
  if (!StatOverlayClass) StatOverlayClass = CastObject<MaterialVariant>(ResolveLazyObjectReference(StatOverlayReference));
  StatOverlay = CreateTimedCharacterHandle(StatOverlayClass.Get(), ViewComponent, 1.0f);
  World* world = GetWorld();
  Controller* first = world ? world->GetFirstLocalPlayerControl() : nullptr;
  // Targetable from the start only if the first local player's pawn is a disabled GameCharacter at
  // this moment.
  if (const auto* player = CastObject<GameCharacter>(first ? first->GetPawn() : nullptr); player && player->IsDisabled)
    IsTargetable = true;
}

float PlayerCharacterAlt::GetStatOverlayLevel() const {
  // A limit of zero or less would make the division meaningless, so the level is full. With limit
  // 75 and stat 15 it is 1 - 0.2 = 0.8.
  if (MovementStatLimit <= 0.0f) return 1.0f;
  return 1.0f - MovementStat / MovementStatLimit;
}

void PlayerCharacterAlt::TickAlive(float dt) {
  PlayerCharacterBase::TickAlive(dt);
  if (TimedCharacterHandle* overlay = StatOverlay.Get()) SetClampedLevel(overlay, GetStatOverlayLevel());
}

// Ours: the keyed meter filled when the player's character fells an Alt one.
NameValue PlayerCharacterAlt::AltFelledMeterName() { return NameValue("AltFelledByPlayer"); }

float PlayerCharacterAlt::TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController, Actor* causer) {
  // Health is read before the base applies the damage, so only the blow that crosses zero fills
  // the meter, not later hits on a dead character.
  const float before = Health;
  const float taken = PlayerCharacterBase::TakeDamage(amount, event, instigatorController, causer);
  if (before > 0.0f && Health <= 0.0f && causer && ::IsPlayerControlled(causer) && IsGameCharacterDisabled(causer))
    FillContextMeter(this, AltFelledMeterName());
  return taken;
}

void PlayerCharacterAlt::OnControllerAssigned(Controller* controller) {
  // A null or non-AI controller clears the flag again below.
  PlayerCharacterBase::OnControllerAssigned(controller);
  // An AI keeps the character's meters full.
  KeepMetersFullByController = CastObject<AiControl>(controller) ? 1 : 0;
  // The hub counts each time an AI takes the character over.
  if (KeepMetersFullByController) GameScriptLibrary::SetCompletionRatioForWidget(NameValue("AltTakenByAi"), 1.0f);
}
