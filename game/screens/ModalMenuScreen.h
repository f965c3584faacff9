#pragma once
// ModalMenuScreen: while it is the open menu, the menu keys are refused.
#include "game/screens/ScreenBase.h"

class ModalMenuScreen : public ScreenBase {
  GW_CLASS(ModalMenuScreen, ScreenBase)

 public:
  // After the base step, as the open menu: the escape key's step.
  void NavigateBack() override;
};
