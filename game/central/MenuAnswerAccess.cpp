/*
 * Hands out the run rules' actor and charges one saved restart try against the save's current
 * track item. The charge is made only after a chain of checks on the session option, the level,
 * the save and the player's character, so false means no try was taken, though the progress
 * catalogue may have been created on the way.
 */
#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/RunRules.h"
#include "game/central/VariantRecord.h"
#include "game/central/WorldHub.h"
#include "game/characters/GameCharacter.h"
#include "game/library/GameScriptLibrary.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TrackItem.h"
#include "game/state/TwoTrackProgressRecord.h"

ObjectBase* GetRunRulesActor(RunRules* rules) { return rules ? rules->RulesActor.Get() : nullptr; }

bool SpendSavedRestartTry(ObjectBase* context, NameValue level) {
  if (GetSessionOption13() != 1) return false;
  WorldHub* hub = GetWorldHub(context);
  if (hub && !hub->GetProgressCatalogObject()) hub->CreateProgressCatalog();
  const auto* catalogue = hub ? CastObject<ProgressCatalog>(hub->GetProgressCatalogObject()) : nullptr;
  if (!catalogue || !catalogue->HasVariantKey(level)) return false;
  GameStateManager* manager = GetHubGameStateManager(hub);
  GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  TrackItem* item = save ? GetCurrentTrackItem(save->TrackProgress) : nullptr;
  // A track item numbered zero or below has nothing to charge, just like a missing one.
  if (!item || item->Number <= 0) return false;
  const LocalPlayerControl* control = GetLocalPlayerControl(context);
  const GameCharacter* character = control ? control->GetCharacter() : nullptr;
  if (!character || !character->UntargetedAtStart) return false;
  --item->SecondNumber;
  // With SecondNumber at 2 this call leaves 1 and stops here; the next call leaves 0 and also
  // edits the level's save entry.
  if (item->SecondNumber < 1) {
    VariantRecord variant;
    catalogue->FindVariantFromSave(variant, level, item->Number, save);
    // The variant's key is the catalogue name the save entry is filed under.
    GameScriptLibrary::EditSaveEntry(context, variant.Number, variant.Key);
  }
  return true;
}
