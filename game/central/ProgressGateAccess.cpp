// The central side of the progress-gated actors and the timer-state trigger (CentralAccess.h).
#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/library/CompletionStats.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/ScreenManager.h"
#include "runtime/object/Objects.h"

// Fills the outputs from the catalogue's record for id. On false, with no catalogue or no such
// item, they keep the caller's values. On success mode is set to 0, whatever the item.
bool FindCatalogueItemById(NameValue id, WideText& text, int32_t& value, uint8_t& kind, int32_t& mode) {
  const ProgressCatalog* catalog = GetProgressCatalog();
  const CatalogItemDetail* item = catalog ? catalog->FindItemDetail(id) : nullptr;
  if (!item) return false;
  text = item->Text;
  value = item->Value;
  kind = item->Kind;
  mode = 0;
  return true;
}

// True means the key differs from the one remembered, so touching the same key twice in a row
// gives true, then false. A controller that isn't a LocalPlayerControl also gives false, and
// nothing is stored.
bool RememberTouchedCatalogKey(ObjectBase* controller, NameValue key) {
  auto* control = CastObject<LocalPlayerControl>(controller);
  if (!control || control->TouchedCatalogKey == key) return false;
  control->TouchedCatalogKey = key;
  return true;
}

int32_t CountControlRecordsWithTags(LocalPlayerControl* control, const DynamicArray<NameValue>& tags, bool second) {
  return LocalPlayerControl::FindActionRecordsByTag(control, tags, second).Num();
}

bool CompletionStatsMakeAllAvailable(ObjectBase* context) {
  WorldHub* hub = GetWorldHub(context);
  // A context that leads to no hub falls back to the registered one. With neither, the answer is
  // false.
  if (!hub) hub = GetRegisteredWorldHub();
  const CompletionStats* stats = hub ? hub->GetCompletionStats() : nullptr;
  return stats && stats->MakeAllAvailable != 0;
}

bool GetShownCategoryRecordName(ObjectBase* context, uint8_t category, WideText& out) {
  ScreenManager* manager = GetScreenManager(context);
  // The cast makes this answer only while the open menu is a CategoryDataScreen. With another menu
  // open, or none, out stays untouched.
  auto* screen = manager ? CastObject<CategoryDataScreen>(manager->OpenMenu.Get()) : nullptr;
  if (!screen) return false;
  out = screen->GetSelectedRecord(category).Name;
  return true;
}
