/*
 * Adds memory notes and an alertness floor to the base controller's reactions when the sensed
 * object is a PlayerCharacterVariantB. Both reactions do this before calling the base, so the base
 * already sees the raised alertness. The target test runs the base first and then reads the
 * alertness it left.
 */
#include "game/characters/PlainAiController.h"

#include <algorithm>

#include "game/characters/AiWandering.h"
#include "game/characters/PlayerCharacterVariantB.h"
#include "runtime/ai/AiMemory.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Pawn.h"

GW_DESCRIBE_CLASS(PlainAiController, d) { (void)d; }

PlainAiController::PlainAiController() {
  NotifySeenCharacters = true;
  SubclassFlag = true;
}

NameValue PlainAiController::HeardCharacterKey() { return NameValue("HeardCharacter"); }
NameValue PlainAiController::SeenCharacterKey() { return NameValue("SeenCharacter"); }
NameValue PlainAiController::AlertedKey() { return NameValue("Alerted"); }

void PlainAiController::ReactToCharacterAtPoint(ObjectBase* other, const Vector3& location, float volume) {
  if (auto* variant = CastObject<PlayerCharacterVariantB>(other)) {
    if (AiMemory* memory = GetAiMemory()) memory->SetObjectValue(HeardCharacterKey(), variant);
    const Pawn* self = GetPawn();
    // The heard character is noted at whatever distance; only this part needs a pawn and nearness.
    // The maximum never lowers alertness: 0.2 rises to 0.5, 0.8 stays.
    if (self && Vector3::Distance(self->GetLocation(), variant->GetLocation()) <= AiTuning::FollowSightDistance)
      SetAlertness(std::max(GetAlertness(), AlertLevel));
  }
  NpcControllerBase::ReactToCharacterAtPoint(other, location, volume);
}

void PlainAiController::ReactToCharacter(ObjectBase* other) {
  if (auto* variant = CastObject<PlayerCharacterVariantB>(other)) {
    if (AiMemory* memory = GetAiMemory()) memory->SetObjectValue(SeenCharacterKey(), variant);
    SetAlertness(std::max(GetAlertness(), AlertLevel));
  }
  NpcControllerBase::ReactToCharacter(other);
}

bool PlainAiController::TryAcquireTarget(ObjectBase* other, bool forced) {
  const bool result = NpcControllerBase::TryAcquireTarget(other, forced);
  // The flag does not depend on the base's result, and nothing here sets it back to false.
  if (AiMemory* memory = GetAiMemory(); memory && (forced || GetAlertness() >= AlertLevel))
    memory->SetBoolValue(AlertedKey(), true);
  return result;
}
