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
#include "game/screens/ScreenManager.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/world/Actor.h"
#include "runtime/world/World.h"

bool PlayCharacterActionRecord(ObjectBase* character, NameValue tag, PlacedComponent* target, float speed) {
  auto* game = CastObject<GameCharacter>(character);
  return game && game->PlayMatchingActionRecord(tag, target, speed, nullptr);
}

void RefreshRulesEffectsOf(ObjectBase* context) {
  auto* actor = CastObject<Actor>(context);
  World* world = actor ? actor->GetWorld() : nullptr;
  if (RunRules* rules = world ? AsRunRules(world->GetRulesObject()) : nullptr) RefreshEffects(rules);
}

ObjectBase* ResolveCharacterExitEffect(ObjectBase* character) {
  auto* creature = CastObject<AiControlledCharacter>(character);
  return creature ? ResolveLazyObjectReference(creature->ExitEffect) : nullptr;
}

namespace {
void AppendNumber(WideText& text, int32_t value) {
  const std::string digits = std::to_string(value);
  text.Append(std::u16string(digits.begin(), digits.end()));
}
}  // namespace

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

void ShowRunMarker(RunRules* rules, WideText name) {
  if (rules) ShowScreenMessage(ScreenMessageInfoColour, name);
}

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
