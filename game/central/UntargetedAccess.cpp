// What the untargeted character reads of the local control, the save and the catalogue when a
// controller takes it.
#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgressCatalog.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

bool GetLocalControlReach(ObjectBase* controller, float& out) {
  auto* control = CastObject<LocalPlayerControl>(controller);
  // On failure out is left untouched, so the caller's earlier value survives.
  if (!control) return false;
  out = control->ReachValue;
  return true;
}

bool StartsFinishedOnCurrentLevel(ObjectBase* context) {
  GameStateManager* manager = GetGameStateManager(context);
  GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
  TwoTrackProgressRecord* record = data ? GetTwoTrackProgress(*data) : nullptr;
  // A non-zero track settles the answer first, so it holds even under run rules or on a level the
  // catalogue lacks.
  if (record && GetProgressTrack(*record) != 0) return true;
  World* world = context ? context->GetWorld() : nullptr;
  if (world && AsRunRules(world->GetRulesObject())) return false;
  const NameValue level(GetCurrentLevelName(context, true));
  const ProgressCatalog* catalogue = GetProgressCatalog();
  // The name must have an id pair before the record is asked about it.
  if (!catalogue || level.IsNone() || !catalogue->FindIdPair(level)) return false;
  if (record && HasTrackObjectB(*record, level)) return false;
  // With no record both record tests are skipped, so a catalogued level at index 0 still answers
  // true, while one at index 1 answers false.
  return catalogue->NameAtIndex(0) == level;
}
