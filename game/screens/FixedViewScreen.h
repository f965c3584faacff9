#pragma once
// FixedViewScreen: navigating to it, or while it is the root menu, leaves the menu camera alone.
#include "game/screens/ScreenBase.h"

class FixedViewScreen : public ScreenBase {
  GW_CLASS(FixedViewScreen, ScreenBase)
};
