// The central look-ups of the progress menus: the catalogue, the saved progress record and the
// local player control.
#include "game/base/KeyedText.h"
#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgressCatalog.h"
#include "game/screens/ProgressMenus.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"

namespace {
// The look-ups below reach the catalogue through here and test the result for null, so a context
// without one adds nothing to their lists.
ProgressCatalog* CatalogOf(ObjectBase* context) {
  return AsProgressCatalog(GetHubProgressCatalogObject(GetWorldHub(context)));
}
}  // namespace

namespace ProgressMenus {
// Labels are appended in the order of the record's first object list, and out isn't cleared first.
// Both the catalogue and the progress record are needed: if either is missing, out stays as it
// was.
void CollectActiveTrackLabels(ObjectBase* context, DynamicArray<DisplayText>& out) {
  const ProgressCatalog* catalog = CatalogOf(context);
  GameSaveData* data = GetCurrentSaveData();
  TwoTrackProgressRecord* record = data ? GetTwoTrackProgress(*data) : nullptr;
  if (!catalog || !record) return;
  for (NameValue object : GetTrackObjectListA(*record)) {
    DisplayText label;
    catalog->BuildEntryLabel(label, object);
    out.Add(std::move(label));
  }
}

void CollectGroupSections(ObjectBase* context, DynamicArray<Section>& out) {
  const ProgressCatalog* catalog = CatalogOf(context);
  if (!catalog) return;
  for (const CatalogGroupRecord& group : catalog->Groups) {
    Section section;
    // The group's title is plain text and has to be made into a keyed text, while the entries'
    // labels are copied as they are. A group without entries still gives a section with its title.
    section.Title = MakeKeyedTextFromText(group.Title);
    for (const CatalogEntryRecord& entry : group.Entries) section.Entries.Add(entry.Label);
    out.Add(std::move(section));
  }
}

void CollectExtraTexts(ObjectBase* context, DynamicArray<DisplayText>& out) {
  if (const ProgressCatalog* catalog = CatalogOf(context))
    for (const DisplayText& text : catalog->ExtraTexts) out.Add(text);
}

// MenuModeEvent belongs to the class, not to one control, so the control is passed along with the
// flag. Without a local player control nothing is raised.
void RaiseMenuModeEvent(ObjectBase* context, uint8_t flag) {
  if (LocalPlayerControl* control = GetLocalPlayerControl(context)) LocalPlayerControl::MenuModeEvent.Raise(control, flag);
}
}  // namespace ProgressMenus
