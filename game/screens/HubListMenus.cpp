/*
 * Pairs world objects with menu entries by position alone: the first listed object belongs to
 * entry 0. Numbering takes the copy and subscribes to selection changes, each change switches
 * visibility, and hiding the menu ends the pairing by clearing both lists.
 */
#include "game/screens/HubListMenus.h"

#include "game/central/CentralAccess.h"
#include "game/framework/OptionRow.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"

void HubListMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  // Emptying the copy and binding uniquely let the numbering run again without doubled objects or
  // calls.
  ShownObjects.Empty();
  if (DynamicArray<WeakObjectPtr<Actor>>* listed = GetHubMenuObjects(this))
    for (const WeakObjectPtr<Actor>& object : *listed) ShownObjects.Add(object);
  AddUniqueDynamicBinding(OnActiveEntryChanged, this, HandlerNameOf(u"HubListMenu::OnShownEntryChanged"));
}

void HubListMenu::OnShownEntryChanged(GameWidgetBaseTwo* menu, OptionRow* entry) {
  (void)menu;
  // With three objects and index 1, the second shows and the others hide; an index outside the
  // list hides them all.
  const int32_t shown = IndexOfEntry(entry);
  for (int32_t i = 0; i < ShownObjects.Num(); ++i)
    if (Actor* object = ShownObjects[i].Get()) object->SetHidden(i != shown);
}

void HubListMenu::HideAndPrompt() {
  GameWidgetBaseTwo::HideAndPrompt();
  DynamicArray<WeakObjectPtr<Actor>>* listed = GetHubMenuObjects(this);
  if (!listed) return;
  // With no controlled character this is null, and every listed object still alive is destroyed.
  ObjectBase* kept = GetFirstControlledCharacter(this);
  for (const WeakObjectPtr<Actor>& weak : *listed)
    if (Actor* object = weak.Get(); object && object != kept) object->Destroy();
  listed->Empty();
  ShownObjects.Empty();
}

GW_DESCRIBE_CLASS(HubListMenu, d) {
  d.Function("OnShownEntryChanged", &HubListMenu::OnShownEntryChanged, {"Menu", "Entry"});
}
GW_DESCRIBE_CLASS(PointsMenu, d) { (void)d; }
GW_DESCRIBE_CLASS(WorldMenu, d) { (void)d; }
