// The screens' construction steps' reach into the progress catalogue.
#include "game/central/CentralAccess.h"
#include "game/central/ProgressCatalog.h"

bool CatalogueRequirementMet(ObjectBase* catalogue, uint8_t kind) {
  const ProgressCatalog* catalog = CastObject<ProgressCatalog>(catalogue);
  return catalog && catalog->RequirementMet(kind);
}
