#pragma once
// The points and world menus: each shows world objects the hub lists for the menus
// (WorldHub::MenuObjects). After the base's construction numbering the menu copies that list and
// binds its entry handler to its own active-entry list: the object at the active entry's index
// shows, the others hide. Closing removes from the world every listed object except the first
// player's controlled character, then empties the hub's list. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBaseTwo.h"

class Actor;
class OptionRow;

class HubListMenu : public GameWidgetBaseTwo {
  GW_CLASS(HubListMenu, GameWidgetBaseTwo)

 public:
  void NumberEntriesOnConstruct() override;
  void HideAndPrompt() override;
  // The active-entry handler: only the copied object at the entry's index shows.
  void OnShownEntryChanged(GameWidgetBaseTwo* menu, OptionRow* entry);

  DynamicArray<WeakObjectPtr<Actor>> ShownObjects;
};

class PointsMenu : public HubListMenu {
  GW_CLASS(PointsMenu, HubListMenu)
};

class WorldMenu : public HubListMenu {
  GW_CLASS(WorldMenu, HubListMenu)
};
