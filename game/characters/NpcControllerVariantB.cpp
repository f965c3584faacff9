/*
 * Filters what the base controller is told: a sound is passed on only when its maker is run by the
 * local player, and a sighting of someone else goes to the base's nearest-character memory
 * instead.
 */
#include "game/characters/NpcControllerVariantB.h"

#include "game/characters/GameCharacter.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Pawn.h"

namespace {
// An object that is not a pawn fails the test, so its sounds are dropped.
bool IsControlledByLocalPlayer(const ObjectBase* object) {
  const auto* pawn = CastObject<Pawn>(object);
  return pawn && IsLocalPlayerControl(pawn->GetController());
}
}  // namespace

NpcControllerVariantB::NpcControllerVariantB() {
  SubclassFlag = true;
  TargetSeenTime = 0.0f;
  FlaggedSightRange = 400.0f;
}

void NpcControllerVariantB::ReactToCharacterAtPoint(ObjectBase* other, const Vector3& location, float volume) {
  if (IsControlledByLocalPlayer(other)) NpcControllerBase::ReactToCharacterAtPoint(other, location, volume);
}

void NpcControllerVariantB::ReactToCharacter(ObjectBase* other) {
  if (IsControlledByLocalPlayer(other))
    NpcControllerBase::ReactToCharacter(other);
  else
    NpcControllerBase::RememberNearestCharacter(other);
}

GW_DESCRIBE_CLASS(NpcControllerVariantB, d) { (void)d; }
