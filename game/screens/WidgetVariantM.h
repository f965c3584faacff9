#pragma once
// WidgetVariantM: the detail widget beside the category item screens, kept by the category data
// screen and shown as the root menu's active child while a menu that goes back on any entry is
// up. It holds a list of objects and one object reference for the script layer to fill; it has no
// native behaviour of its own beyond the game widget base.
#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/object/WeakObjectPtr.h"

class WidgetVariantM : public GameWidgetBase {
  GW_CLASS(WidgetVariantM, GameWidgetBase)

 public:
  DynamicArray<WeakObjectPtr<ObjectBase>> Items;
  WeakObjectPtr<ObjectBase> Source;
};
