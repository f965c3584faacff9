#pragma once
// MenuOverlayWidget: the overlay the menus share: its title row shows the root menu's title and
// its number child the saved balance after a purchase.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"

class MenuOverlayWidget : public GameWidgetBase {
  GW_CLASS(MenuOverlayWidget, GameWidgetBase)

 public:
  // The current save data's balance in the number child; nothing without save data.
  void ShowBalance();
};
