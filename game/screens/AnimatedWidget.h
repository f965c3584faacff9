#pragma once
// AnimatedWidget: the status screen; it keeps the local player control it shows the state of.
#include "game/framework/GameWidgetBase.h"

class LocalPlayerControl;

class AnimatedWidget : public GameWidgetBase {
  GW_CLASS(AnimatedWidget, GameWidgetBase)

 public:
  LocalPlayerControl* Control = nullptr;
};
