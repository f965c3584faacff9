#pragma once
// LayeredItemsWidget: items drawn by depth: restacking gives every item's free slot its place in
// the order of ascending render scale as its z-order, so larger (nearer) items lie on top.
#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"

class LayeredItemsWidget : public GameWidgetBase {
  GW_CLASS(LayeredItemsWidget, GameWidgetBase)

 public:
  void RestackItems();

  DynamicArray<WeakObjectPtr<Widget>> Items;
};
