/*
 * Stores the interaction target and tells the animation logic; a non-null target also clears
 * InteractionActive, which VariantB's run mode needs.
 */
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/PlayerCharacterBase.h"

void PlayerCharacterBase::SetInteractionTarget(ObjectBase* object) {
  InteractionTarget = object;
  if (object) {
    InteractionActive = false;
    BreathHoldRequested = 0;
  }
  if (CharacterAnimationLogic* logic = GetAnimationLogic(this)) logic->HasInteractionTarget = object != nullptr;
}
