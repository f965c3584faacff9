#pragma once
// TransientMenuScreen: an open menu of this class is closed entirely before the menu toggles.
#include "game/screens/ScreenBase.h"

class TransientMenuScreen : public ScreenBase {
  GW_CLASS(TransientMenuScreen, ScreenBase)
};
