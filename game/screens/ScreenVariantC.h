#pragma once
// ScreenVariantC: the start screen class, the screen the game starts on in the front-end levels.
#include "game/base/NamedBindingList.h"
#include "game/screens/ScreenBase.h"

class ScreenVariantC : public ScreenBase {
  GW_CLASS(ScreenVariantC, ScreenBase)

 public:
  // After the base step: BackListeners are raised; outside the menu mode the manager closes every
  // screen and lets its start screen go.
  void NavigateBack() override;

  NamedBindingList BackListeners;
};
