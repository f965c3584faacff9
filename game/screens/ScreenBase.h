#pragma once
// ScreenBase: the widget of every navigable screen: its title, its active child, and its menus
// with the current and the previous one. Its construction step (BaseInitialize) appends it to
// the open screens of its world's screen manager and makes its first menu current.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"

class ScreenBase : public GameWidgetBase {
  GW_CLASS(ScreenBase, GameWidgetBase)

 public:
  void BaseInitialize() override;

  WideText Title;
  uint8_t ShowsTitle = 1;
  WeakObjectPtr<GameWidgetBase> ActiveChild;
  WeakObjectPtr<GameWidgetBase> PreviousMenu;
  WeakObjectPtr<GameWidgetBase> CurrentMenu;
  DynamicArray<WeakObjectPtr<GameWidgetBase>> Menus;
};
