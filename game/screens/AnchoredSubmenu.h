#pragma once
// AnchoredSubmenu: a menu shown as a submenu of another menu. Whenever it measures itself it sits
// beside its parent menu's first entry, one entry width to the right, and moves up one entry
// height at a time until its bottom is inside the viewport. Game thread only.
#include "game/framework/GameWidgetBaseTwo.h"

class AnchoredSubmenu : public GameWidgetBaseTwo {
  GW_CLASS(AnchoredSubmenu, GameWidgetBaseTwo)

 public:
  // After the menu's own measure; nothing more without a parent menu or its first entry.
  void CacheDesiredSize() override;
};
