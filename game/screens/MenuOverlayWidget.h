#pragma once
// MenuOverlayWidget: the overlay the menus share: its title row shows the root menu's title.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"

class MenuOverlayWidget : public GameWidgetBase {
  GW_CLASS(MenuOverlayWidget, GameWidgetBase)
};
