#pragma once
// PauseMenuWidget: the pause menu the pause key opens.
#include "game/framework/GameWidgetBase.h"

class PauseMenuWidget : public GameWidgetBase {
  GW_CLASS(PauseMenuWidget, GameWidgetBase)
};
