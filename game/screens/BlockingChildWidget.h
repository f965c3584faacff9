#pragma once
// BlockingChildWidget: while it is the root menu's active child, the menu keys are refused.
#include "game/framework/GameWidgetBase.h"

class BlockingChildWidget : public GameWidgetBase {
  GW_CLASS(BlockingChildWidget, GameWidgetBase)
};
