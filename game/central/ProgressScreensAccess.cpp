// The progress screens' reach into the hub's catalogue.
#include "game/central/CentralAccess.h"
#include "game/central/ProgressCatalog.h"
#include "game/screens/ProgressScreens.h"
#include "game/state/GameStateManager.h"

namespace ProgressScreens {
// A missing catalogue or state manager counts as a requirement not met. The tests run left to
// right, so the save data is fetched only once both are there.
bool CatalogueRequirementMet(ObjectBase* context, uint8_t kind) {
  const ProgressCatalog* catalog = AsProgressCatalog(GetHubProgressCatalogObject(GetWorldHub(context)));
  GameStateManager* state = GetGameStateManager(context);
  return catalog && state && catalog->RequirementMet(kind, state->GetSaveData());
}
}  // namespace ProgressScreens
