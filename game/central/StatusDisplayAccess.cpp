/*
 * Reads what the status display needs from objects that may be absent: the screen manager's linked
 * widget, the player control and a character. The two small tests answer false for a missing
 * object. The character reading is either filled completely or, for an object of another class,
 * left untouched with a false answer.
 */
#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/characters/CustomMotionCharacter.h"
#include "game/characters/GameCharacter.h"
#include "game/framework/GameWidgetBase.h"
#include "game/screens/ScreenManager.h"

bool IsLinkedWidgetVisible(ScreenManager* manager) {
  GameWidgetBase* linked = manager ? manager->ListPopup.Get() : nullptr;
  return linked && linked->IsVisible();
}

bool IsControlHidingStatus(LocalPlayerControl* control) { return control && control->HideStatus != 0; }

bool ReadCharacterStatus(const ObjectBase* object, CharacterStatusReading& out) {
  const auto* character = CastObject<GameCharacter>(const_cast<ObjectBase*>(object));
  if (!character) return false;
  const float left = character->GetMovementStatRemaining();
  // A disabled character rests whatever its other flags say; otherwise both start flags must be
  // clear.
  out.Resting = character->IsDisabled || (!character->NotExemptAtStart && !character->UntargetedAtStart);
  out.RestValueA = left;
  out.RestValueB = 1.0f - left;
  out.ActiveValue = left;
  // A limit of zero or less gives 0 instead of dividing; 30 of 120 gives 0.25.
  out.HealthFraction = character->MaxHealth > 0.0f ? character->Health / character->MaxHealth : 0.0f;
  out.StateFlag = character->HasCharacterFlagBits(0x01);
  out.CustomMotion = CastObject<CustomMotionCharacter>(const_cast<ObjectBase*>(object)) != nullptr;
  out.ReadoutValue = character->Health;
  out.ReadoutLimit = character->MaxHealth;
  out.ReadoutFlag = character->IsDisabled;
  return true;
}
