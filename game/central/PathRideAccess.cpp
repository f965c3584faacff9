/*
 * Lets ride code act on a character through plain object pointers: test whether it may board, end
 * its crouch or charge, then hold or release it. Where a player character is needed the object is
 * cast first, and one of another class gets false or no effect.
 */
#include "game/central/CentralAccess.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/PlayerCharacterBase.h"
#include "runtime/object/Objects.h"
#include "runtime/world/PlacedComponent.h"

bool CanBoardPathRide(const ObjectBase* character) {
  const auto* player = CastObject<PlayerCharacterBase>(character);
  return player && player->IsAlive() && player->RideEnabled && !player->IsDisabled;
}

// Returns true only if the character was crouched and has been stood up; a cancelled charge is not
// reported.
bool PrepareRideBoarding(ObjectBase* character) {
  auto* player = CastObject<PlayerCharacterBase>(character);
  if (!player) return false;
  bool lowered = false;
  if (player->IsCrouched()) {
    player->UnCrouch();
    lowered = true;
  }
  if (player->IsCharging) player->CancelCharge();
  return lowered;
}

// The two marks run opposite ways: a hold clears character flag bit 1 and sets placementBit, a
// release does the reverse. Neither remembers the earlier state. With placementBit 4, placement
// flags 3 become 7 and then 3 again.
void SetPathRideHold(ObjectBase* character, ObjectBase* ride, bool held, uint8_t placementBit) {
  auto* player = CastObject<PlayerCharacterBase>(character);
  if (!player) return;
  if (held)
    player->ClearCharacterFlagBit(1);
  else
    player->SetCharacterFlagBit(1);
  if (PlacedComponent* placed = player->GetRootComponent()) {
    if (held)
      placed->placementFlags |= placementBit;
    else
      placed->placementFlags &= static_cast<uint8_t>(~placementBit);
  }
  player->SetInteractionTarget(held ? ride : nullptr);
}

void RaiseCharacterRideEvent(ObjectBase* character, int32_t event, bool flag) {
  if (CharacterAnimationLogic* logic = GetAnimationLogic(CastObject<Character>(character)))
    CharacterAnimationLogic::RaiseAnimationLogicStepEvent.Raise(logic, event, flag);
}

void SetCharacterLastInteraction(ObjectBase* character, Actor* actor) {
  if (auto* player = CastObject<PlayerCharacterBase>(character)) player->LastInteraction = actor;
}

void AddContextFunctionEntry(ObjectBase* context, ObjectBase* object, void (*function)(ObjectBase*, float),
                             NameValue name, float from, float to, float duration, uint8_t easing,
                             uint8_t runsWhilePaused) {
  if (PerObjectEntryList* list = context ? GetPerObjectEntryList(context) : nullptr)
    AddEntryWithFunction(list, object, function, name, from, to, duration, easing, runsWhilePaused);
}
