#pragma once
// ListPanelWidget: a panel with a title and a body text (its children "Title" and "Body") and a
// value.
#include "game/framework/GameWidgetBase.h"

class ListPanelWidget : public GameWidgetBase {
  GW_CLASS(ListPanelWidget, GameWidgetBase)

 public:
  float Value = 5.0f;
};
