#pragma once
// TransientMenuScreen: an open menu of this class is closed entirely before the menu toggles.
// It stays up during the travel flight after a level choice: it fades as the camera nears the
// last waypoint and hears when the flight arrives there.
#include "game/screens/ScreenBase.h"
#include "runtime/reflect/ScriptEvent.h"

class TransientMenuScreen : public ScreenBase {
  GW_CLASS(TransientMenuScreen, ScreenBase)

 public:
  static inline const ScriptEvent<void()> ArrivalEvent{"ArrivalEvent"};
  // After the base step, as the open menu: menu key B.
  void NavigateBack() override;
};
