/*
 * Offers static script helpers around saved progress, popups and the player's character. Functions
 * that need saved data begin with SaveDataOf and answer false if it yields nothing. ShowHintOnce
 * and RaiseOptionLevelIfBelow share one stored number, option level 2, so a change by either
 * affects the other's limit check; both ask for a popup, store the new number and then request a
 * save.
 */
#include "game/library/GameplayLibraryFunctions.h"

#include <string_view>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/library/AnchoredGameActor.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/RecordBook.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Controller.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The highest progress byte HasAnyProgressByte looks for.
constexpr uint8_t kLastProgressByte = 7;

// Fills manager as a second result. The save data is non-null only when manager is too, so callers
// test the save pointer alone before using either.
GameSaveData* SaveDataOf(ObjectBase* context, GameStateManager*& manager) {
  manager = context ? GetGameStateManager(context) : nullptr;
  return manager ? manager->GetSaveData() : nullptr;
}

// Wraps the text in a one-entry list, since the popup call takes a list of lines. Nothing is
// returned, so callers go on the same way whether or not a popup came up.
void ShowOneLine(ObjectBase* context, const char16_t* text) {
  DynamicArray<WideText> lines;
  lines.Add(WideText(std::u16string_view(text)));
  GameScriptLibrary::ShowPopupIfAllowed(context, std::move(lines), GameplayLibraryFunctions::kStandardPopupSeconds, 0,
                                        0.0f, 0, 0);
}

}  // namespace

int32_t GameplayLibraryFunctions::HexTextToBytes(WideText text, DynamicArray<uint8_t>& out) {
  // The record book's decoder: it stops at the first character that is no hex digit, so a text
  // from configuration cannot smuggle other characters in as digits.
  const std::vector<uint8_t> bytes = DecodeHexText(text.View());
  // Clearing first means the result holds this text's bytes alone; when nothing was decoded, out
  // is empty and the answer is 0.
  out.Empty();
  for (uint8_t byte : bytes) out.Add(byte);
  return out.Num();
}

bool GameplayLibraryFunctions::ShowHintOnce(ObjectBase* context) {
  GameStateManager* manager = nullptr;
  GameSaveData* save = SaveDataOf(context, manager);
  // Levels 0 to 3 pass, so starting from 0 the hint is requested on four calls and the fifth
  // answers false.
  if (!save || manager->GetOptionLevel2() >= kHintShows) return false;
  ShowOneLine(context, kHintText);
  // At most 3 gets here, so the sum is at most 4 and the narrowing cast loses nothing.
  manager->SetOptionLevel2(static_cast<uint8_t>(manager->GetOptionLevel2() + 1));
  manager->RequestSave(true);
  return true;
}

bool GameplayLibraryFunctions::HasAnyProgressByte(ObjectBase* context) {
  GameStateManager* manager = nullptr;
  GameSaveData* save = SaveDataOf(context, manager);
  if (!save) return false;
  const TwoTrackProgressRecord& record = *GetTwoTrackProgress(*save);
  for (uint8_t value = 0; value <= kLastProgressByte; ++value)
    if (HasProgressByte(record, value)) return true;
  return false;
}

bool GameplayLibraryFunctions::RaiseOptionLevelIfBelow(ObjectBase* context, uint8_t level, int32_t threshold) {
  GameStateManager* manager = nullptr;
  GameSaveData* save = SaveDataOf(context, manager);
  if (!save || static_cast<int32_t>(manager->GetOptionLevel2()) >= threshold) return false;
  ShowOneLine(context, kOptionLevelText);
  // The level is stored as given, without comparing it with the old one. With 1 stored, level 3
  // and threshold 3, the first call stores 3 and answers true; a repeat finds 3 >= 3 and answers
  // false.
  manager->SetOptionLevel2(level);
  manager->RequestSave(true);
  return true;
}

void GameplayLibraryFunctions::SetPlayerCharacterState(ObjectBase* context, int32_t value) {
  LocalPlayerControl* control = context ? GetLocalPlayerControl(context) : nullptr;
  ObjectBase* character = control ? GetLocalControlPawn(control) : nullptr;
  if (IsPlayerCharacterMainObject(character)) SetGameCharacterState(character, value);
}

void GameplayLibraryFunctions::PlaceAtActiveAnchor(ObjectBase* object) {
  auto* character = CastObject<Pawn>(object);
  if (!character) return;
  std::vector<Actor*> anchors;
  CollectWorldActorsOfClass(character, AnchoredGameActor::StaticClass(), anchors);
  for (Actor* actor : anchors) {
    // The list was collected for this class, which is why the unchecked cast holds.
    auto* anchor = static_cast<AnchoredGameActor*>(actor);
    if (!anchor->IsActiveAnchor()) continue;
    character->SetLocation(anchor->Marker->GetWorldLocation(), false, nullptr, true);
    // A character without a controller is still moved; just the turn is left out.
    if (Controller* controller = character->GetController())
      controller->SetControlRotation(anchor->Marker->GetWorldRotation());
    // Later active anchors are not looked at, so the collecting order decides between several.
    return;
  }
}

GW_DESCRIBE_CLASS(GameplayLibraryFunctions, d) {
  d.Function("GetGlobalModeValue", &GameplayLibraryFunctions::GetGlobalModeValue, {})
      .Function("GetSecondModeValue", &GameplayLibraryFunctions::GetSecondModeValue, {})
      .Function("HasAnyProgressByte", &GameplayLibraryFunctions::HasAnyProgressByte, {"Context"})
      .Function("HexTextToBytes", &GameplayLibraryFunctions::HexTextToBytes, {"Text", "Bytes"})
      .Function("PlaceAtActiveAnchor", &GameplayLibraryFunctions::PlaceAtActiveAnchor, {"Character"})
      .Function("RaiseOptionLevelIfBelow", &GameplayLibraryFunctions::RaiseOptionLevelIfBelow,
                {"Context", "Level", "Threshold"})
      .Function("SetGlobalModeValue", &GameplayLibraryFunctions::SetGlobalModeValue, {"Value"})
      .Function("SetPlayerCharacterState", &GameplayLibraryFunctions::SetPlayerCharacterState, {"Context", "Value"})
      .Function("SetSecondModeValue", &GameplayLibraryFunctions::SetSecondModeValue, {"Value"})
      .Function("ShowHintOnce", &GameplayLibraryFunctions::ShowHintOnce, {"Context"});
}
