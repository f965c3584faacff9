// The character and screen steps of the operated stations and the drawing board.
#include "game/central/CatalogLevelRow.h"
#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgressCatalog.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/screens/ScreenManager.h"

// Lets callers that hold only a general object pointer act on the player's character, the screens,
// the catalogue and the local control. Each function casts its argument, looks up the manager or
// catalogue, or tests the pointer it was given, then makes one call or touches one field. When
// that step yields null, setters do nothing and queries answer null or false. No state is kept
// here, so the functions need no set order among themselves.
void NotifyPlayerMainPoints(ObjectBase* character, const Vector3& pointA, const Vector3& pointB, ObjectBase* object,
                            uint8_t value) {
  if (auto* main = CastObject<PlayerCharacterMain>(character)) main->SetPlayerMainIntAndNotify(pointA, pointB, object, value);
}

void SetPlayerMainUsedActor(ObjectBase* character, Actor* actor) {
  if (auto* main = CastObject<PlayerCharacterMain>(character)) main->UsedActor = actor;
}

// Null means either that the character is no PlayerCharacterMain or that no actor is currently
// held in the field.
Actor* GetPlayerMainUsedActor(ObjectBase* character) {
  auto* main = CastObject<PlayerCharacterMain>(character);
  return main ? main->UsedActor.Get() : nullptr;
}

void RecreateContextBackdrop(ObjectBase* context, bool show) {
  if (ScreenManager* manager = GetScreenManager(context)) manager->RecreateBackdrop(show);
}

// A null result has three causes: no catalogue, no row for the index, or a row whose object
// reference resolves to null.
ObjectBase* GetCatalogRowObject(int32_t index) {
  ProgressCatalog* catalogue = GetProgressCatalog();
  const CatalogLevelRow* row = catalogue ? catalogue->FindRowInTable(index) : nullptr;
  return row ? row->Object.Get() : nullptr;
}

// False also covers a missing screen manager, so it doesn't prove that the owner has left menu
// mode.
bool IsContextOwnerInMenuMode(ObjectBase* context) {
  ScreenManager* manager = GetScreenManager(context);
  return manager && manager->IsOwnerInMenuMode();
}

void ControlAdjustSavedCounter(LocalPlayerControl* control, int32_t delta, bool show) {
  if (control) control->AdjustSavedCounter(delta, show);
}

void SendCharacterActionRecord(ObjectBase* character, ObjectBase* object, WideText message, int32_t value,
                               const Rotation& rotation, const Vector3& location, uint64_t valueA, uint64_t valueB,
                               bool raise) {
  if (auto* game = CastObject<GameCharacter>(character))
    game->SendActionRecordToAnimationLogic(object, std::move(message), value, rotation, location, valueA, valueB, raise);
}

void SetCharacterScriptFlagK(ObjectBase* character, bool on) {
  if (auto* game = CastObject<GameCharacter>(character)) game->ScriptFlagK = on;
}

// Both outputs are written only when the result is true; on false they keep the caller's values.
// The texture can be null even on true, so test it separately.
bool GetCatalogUnlockSummary(ObjectBase*& texture, uint8_t& count) {
  ProgressCatalog* catalogue = GetProgressCatalog();
  const std::optional<CatalogUnlockSummary> summary = catalogue ? catalogue->BuildUnlockSummary() : std::nullopt;
  if (!summary) return false;
  texture = summary->Texture.Get();
  count = summary->Count;
  return true;
}

void SetPlayerMainHelperPart(ObjectBase* character, bool on) {
  auto* main = CastObject<PlayerCharacterMain>(character);
  if (!main || !main->StationHelperPart) return;
  if (on) main->StationHelperPart->Activate();
  else main->StationHelperPart->Deactivate();
}

void SetCharacterViewFlagBit(ObjectBase* character, uint8_t bit, bool on) {
  auto* game = CastObject<GameCharacter>(character);
  // The range test must come before the shifts below, since shifting a 32-bit one by 32 or more is
  // undefined.
  if (!game || !game->ViewComponent || bit >= 32) return;
  // Bit 3 gives the mask 8: setting it turns a word of 2 into 10, and clearing it turns 10 back
  // into 2.
  if (on) game->ViewComponent->ViewFlagWord |= 1u << bit;
  else game->ViewComponent->ViewFlagWord &= ~(1u << bit);
}

void SetOverlayPictureShown(ObjectBase* context, bool shown) {
  if (PlayerScreenOverlay* overlay = GetPlayerScreenOverlay(context)) overlay->ShowPicture = shown;
}
