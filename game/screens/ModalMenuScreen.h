#pragma once
// ModalMenuScreen: while it is the open menu, the menu keys are refused.
#include "game/screens/ScreenBase.h"

class ModalMenuScreen : public ScreenBase {
  GW_CLASS(ModalMenuScreen, ScreenBase)
};
