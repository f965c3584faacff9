#pragma once
// AnimatedWidget: the status screen; it keeps the local player control it shows the state of
// (a central class: held by its runtime base, and described with the local control's class).
#include "game/framework/GameWidgetBase.h"

class PlayerControl;

class AnimatedWidget : public GameWidgetBase {
  GW_CLASS(AnimatedWidget, GameWidgetBase)

 public:
  // A screen of its own: its show puts it on the screen (our choice of its layer).
  AnimatedWidget() {
    AddToScreenFlag = 1;
    ZOrder = kScreenZOrder;
  }
  static constexpr int32_t kScreenZOrder = 20;

  WeakObjectPtr<PlayerControl> Control;
};
