// The character, controller and screen steps of the library's trigger zones.
#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/PlayerCharacterBase.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/screens/ScreenManager.h"
#include "runtime/world/World.h"

// Stores the state in full but broadcasts only whether it is nonzero: a value of 3 sends 1 and is
// kept as 3. The broadcast comes before the store, so code reading CharacterState during it still
// finds the old value. Without a local player control only the field is set.
void SetGameCharacterState(ObjectBase* object, int32_t value) {
  auto* character = CastObject<GameCharacter>(object);
  if (!character || CastObject<UntargetedPlayerCharacter>(object)) return;
  if (LocalPlayerControl* control = AsLocalPlayerControl(character->GetController()))
    control->BroadcastCharacterState(value != 0 ? 1 : 0);
  character->CharacterState = value;
}

bool IsPlayerCharacterBaseObject(const ObjectBase* object) {
  return CastObject<PlayerCharacterBase>(object) != nullptr;
}

// Returns the address of the player's own ZoneFlag, so a write through it changes the character
// directly, and the pointer must not outlive the character.
uint8_t* GetPlayerCharacterZoneByte(ObjectBase* object) {
  auto* player = CastObject<PlayerCharacterBase>(object);
  return player ? &player->ZoneFlag : nullptr;
}

// offset is written only when a pointer is returned; for another class or with blending disabled
// it keeps the caller's value, so test the result first.
float* GetCharacterZoneBlendValue(ObjectBase* object, float& offset) {
  auto* character = CastObject<GameCharacter>(object);
  if (!character || !character->ZoneBlendEnabled) return nullptr;
  offset = character->ZoneBlendOffset;
  return &character->ZoneBlendValue;
}

bool TryAddContextFloatEntry(ObjectBase* context, ObjectBase* owner, float* value, float from, float to,
                             float duration, uint8_t easing, uint8_t runsWhilePaused) {
  // A null context or value skips the list lookup and ends in false, which tells the caller that
  // no entry was set.
  PerObjectEntryList* list = context && value ? GetPerObjectEntryList(context) : nullptr;
  if (!list) return false;
  SetObjectEntry(list, owner, value, from, to, duration, easing, runsWhilePaused);
  return true;
}

void ClearScreenReferencesTo(ObjectBase* context, const ObjectBase* object) {
  if (ScreenManager* manager = GetScreenManager(context)) manager->ClearReferencesTo(object);
}

// Both outputs stay untouched when the result is false.
bool GetCharacterViewPoint(ObjectBase* object, Vector3& location, Rotation& rotation) {
  auto* character = CastObject<GameCharacter>(object);
  const PlacedComponent* view = character ? character->ViewComponent : nullptr;
  if (!view) return false;
  location = view->GetWorldLocation();
  rotation = view->GetWorldRotation();
  return true;
}

void SendAiCharacterToNewDestination(ObjectBase* object) {
  auto* character = CastObject<GameCharacter>(object);
  auto* controller = character ? CastObject<CharacterAiController>(character->GetController()) : nullptr;
  if (!controller) return;
  // MoveToGoal takes no argument, so the new goal has to be stored before the call.
  controller->MoveGoal = controller->ChooseAiDestination();
  controller->MoveToGoal();
}

bool IsAiControlledCharacterObject(const ObjectBase* object) {
  return CastObject<AiControlledCharacter>(object) != nullptr;
}

bool IsPlayerCharacterMainObject(const ObjectBase* object) {
  return CastObject<PlayerCharacterMain>(object) != nullptr;
}

bool IsControlledByFirstPlayer(ObjectBase* object) {
  auto* character = CastObject<GameCharacter>(object);
  World* world = character ? character->GetWorld() : nullptr;
  // The controller must be non-null before the comparison; otherwise a character without one would
  // match a world that has no first local player control, null against null.
  return world && character->GetController() &&
         static_cast<Controller*>(world->GetFirstLocalPlayerControl()) == character->GetController();
}
