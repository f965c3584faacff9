#pragma once
// ListPopupWidget: the list popup: its items and the selected one.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"

class ListPopupWidget : public GameWidgetBase {
  GW_CLASS(ListPopupWidget, GameWidgetBase)

 public:
  DynamicArray<WeakObjectPtr<Widget>> Items;
  int32_t SelectedIndex = -1;  // none until the list is shown
};
