// The central part of the library's items, sub-level zones, timed part and checkpoints.
#include "game/central/CentralAccess.h"

#include <string>

#include "game/base/ShowScreenMessage.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/RulesTableRow.h"
#include "game/central/RunRules.h"
#include "game/central/VariantRecord.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/NpcControllerBase.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameStateManager.h"
#include "runtime/math/Transform.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/world/Actor.h"
#include "runtime/world/World.h"

// The character's own answer is passed back unchanged. An object that is not a GameCharacter gives
// false, the same answer as a record the character did not play, so false alone does not tell the
// caller which of the two happened.
bool PlayCharacterActionRecord(ObjectBase* character, NameValue tag, PlacedComponent* target, float speed) {
  auto* game = CastObject<GameCharacter>(character);
  return game && game->PlayMatchingActionRecord(tag, target, speed, nullptr);
}

// The context has to be an Actor, because the world is reached through it. When the world's rules
// object is not a RunRules there are no effects to refresh, and the call does nothing.
void RefreshRulesEffectsOf(ObjectBase* context) {
  auto* actor = CastObject<Actor>(context);
  World* world = actor ? actor->GetWorld() : nullptr;
  if (RunRules* rules = world ? AsRunRules(world->GetRulesObject()) : nullptr) RefreshEffects(rules);
}

// The effect is held as a lazy reference and is resolved at the moment of the call. Null stands
// both for an object of another class and for a reference that does not resolve.
ObjectBase* ResolveCharacterExitEffect(ObjectBase* character) {
  auto* creature = CastObject<AiControlledCharacter>(character);
  return creature ? ResolveLazyObjectReference(creature->ExitEffect) : nullptr;
}

namespace {
// Digits and the minus sign are plain ASCII, so widening each char to char16_t keeps the text
// exact: -12 becomes the three characters "-12".
void AppendNumber(WideText& text, int32_t value) {
  const std::string digits = std::to_string(value);
  text.Append(std::u16string(digits.begin(), digits.end()));
}
}  // namespace

// With owner "Cave", name "Run" and counts 3 and 5 the line is "Cave Run: 3 / 5"; without an owner
// it starts at "Run". When the rules have no current row the result is empty and no message is
// shown.
WideText BuildRunResultsText(RunRules* rules, WideText name, ObjectBase* subLevelOwner) {
  const RulesTableRow* row = rules ? rules->CurrentRow() : nullptr;
  if (!row) return WideText();
  // Our choice of the line: "[owner ]name: A events, B events".
  WideText line;
  if (subLevelOwner) {
    line.Append(subLevelOwner->GetName().ToText().View());
    line.Append(u" ");
  }
  line.Append(name.View());
  line.Append(u": ");
  AppendNumber(line, row->EventCountA);
  line.Append(u" / ");
  AppendNumber(line, row->EventCountB);
  ShowScreenMessage(ScreenMessageInfoColour, line);
  return line;
}

// The rules object serves just as a gate here: without one no marker is shown, and nothing is read
// from it.
void ShowRunMarker(RunRules* rules, WideText name) {
  if (rules) ShowScreenMessage(ScreenMessageInfoColour, name);
}

// An empty name means that the catalogue or the save data is missing; otherwise the catalogue
// fills the local record from the save and its name is returned.
NameValue GetCurrentVariantName(ObjectBase* context) {
  ProgressCatalog* catalog = GetProgressCatalog();
  GameStateManager* manager = GetGameStateManager(context);
  GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  if (!catalog || !save) return NameValue();
  VariantRecord current;
  catalog->CurrentVariant(current, save);
  return current.Name;
}

void SelectObjectForLocalPlayer(ObjectBase* context, Actor* object) {
  if (LocalPlayerControl* control = GetLocalPlayerControl(context)) control->SetSelectedObject(object);
}

// The pointer leads into the character itself, so a caller must not keep it beyond the character's
// life, and must test it for null first.
float* GetCharacterDisplayValue(ObjectBase* character) {
  auto* game = CastObject<GameCharacter>(character);
  return game ? &game->CheckpointDisplayValue : nullptr;
}

void SetCharacterCheckpointByte(ObjectBase* character, uint8_t value) {
  if (auto* game = CastObject<GameCharacter>(character)) game->AtCheckpoint = value;
}

void ShowContextTimedOverlay(ObjectBase* context, float value) {
  if (ScreenManager* manager = GetScreenManager(context)) manager->ShowTimedOverlay(value);
}

// --- The seat's rider.
void StopGameCharacterAction(ObjectBase* character) {
  if (auto* game = CastObject<GameCharacter>(character)) game->StopCurrentAction();
}

void SetGameCharacterFollowed(ObjectBase* character, Actor* followed) {
  if (auto* game = CastObject<GameCharacter>(character)) game->SetFollowedActor(followed);
}

void SetGameCharacterInputState(ObjectBase* character, bool on) {
  if (auto* game = CastObject<GameCharacter>(character)) game->InputGateA = on;
}

void SetGameCharacterFlagBitTo(ObjectBase* character, uint32_t n, bool set) {
  auto* game = CastObject<GameCharacter>(character);
  if (!game) return;
  if (set)
    game->SetCharacterFlagBit(n);
  else
    game->ClearCharacterFlagBit(n);
}

// Getting on passes an empty name to ReenterRiddenObject, so the caller here cannot choose what is
// ridden.
void SetGameCharacterRiding(ObjectBase* character, bool riding) {
  auto* game = CastObject<GameCharacter>(character);
  if (!game) return;
  if (riding)
    game->ReenterRiddenObject(NameValue());
  else
    game->LeaveRiddenObject();
}

// 1.0 is the neutral factor: a caller that multiplies by the result is unaffected by an object
// that is no GameCharacter.
float GetGameCharacterSpeedScaled(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game ? game->GetSpeedScaled() : 1.0f;
}

void ApplyGameCharacterAxis(ObjectBase* character, int32_t axis, float value) {
  auto* game = CastObject<GameCharacter>(character);
  if (!game) return;
  // Axis 0 moves forward, axis 1 moves right, and every other number, negative ones included, is
  // taken as turn input.
  if (axis == 0)
    game->MoveForwardAxis(value);
  else if (axis == 1)
    game->MoveRightAxis(value);
  else
    game->AddTurnInput(value);
}

bool MoveActorWithArrivalCall(ObjectBase* callableObject, NameValue function, Actor* actor, const Transform& target,
                              float duration, uint8_t curveKind) {
  // The entry goes into the list belonging to the callable object, not to the moved actor. True
  // tells that an entry was handed to that list, not that the actor has arrived.
  PerObjectEntryList* list = GetPerObjectEntryList(callableObject);
  if (!list || !actor) return false;
  if (function.IsNone()) {
    AddObjectEntryAtPlace(list, actor, target, Vector3(), duration, curveKind, 0, 0, 0, 0);
    return true;
  }
  // Unlike the branch without a function, this one hands over just the rotation and translation,
  // so the target's scale plays no part when an arrival call is asked for.
  AddTransformEntryByName(list, callableObject, function, actor, target.rotation, target.translation, duration,
                          curveKind, 0);
  return true;
}

void TellNpcControllersOfCharacter(ObjectBase* context, Actor* character, const Vector3& location) {
  auto* actor = CastObject<Actor>(context);
  World* world = actor ? actor->GetWorld() : nullptr;
  if (!world || !character) return;
  // The context supplies the world and nothing else. All actors of that world are visited, and
  // those that are NpcControllerBase get the character with the location given by the caller,
  // which need not be where the character stands.
  world->ForEachActor([&](Actor* each) {
    if (auto* controller = CastObject<NpcControllerBase>(each)) controller->TrackPerceivedTarget(character, location);
  });
}

void AddActorToFirstPlayerControl(Actor* actor) {
  auto* control = actor ? GetLocalPlayerControl(actor) : nullptr;
  if (!control) return;
  // The list holds an actor once. Entries are weak, and one whose actor is gone yields null, which
  // cannot match because the actor is known to be non-null here.
  for (const WeakObjectPtr<Actor>& each : control->ListedOutsideActors)
    if (each.Get() == actor) return;
  control->ListedOutsideActors.Add(actor);
}
