#pragma once
// FixedViewScreen: navigating to it, or while it is the root menu, leaves the menu camera alone.
// Its pause-menu child (the key prompts of the player's layout) shows the current layout each
// time the screen is shown.
#include "game/screens/ScreenBase.h"
#include "runtime/object/WeakObjectPtr.h"

class PauseMenuWidget;

class FixedViewScreen : public ScreenBase {
  GW_CLASS(FixedViewScreen, ScreenBase)

 public:
  // The child named kStatusChildName when it is a PauseMenuWidget, found on first use.
  PauseMenuWidget* GetCachedStatusChild();
  static constexpr const char* kStatusChildName = "PauseMenu";  // our name
  // After the base: the status child's entry images follow option 3 of the program-wide options.
  void OnShown() override;

  WeakObjectPtr<PauseMenuWidget> StatusChild;
};
