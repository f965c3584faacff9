#pragma once
// SizedIconWidget: a game widget that carries an icon with its offset and its size, 64 x 64 until
// the data sets another.
#include "game/framework/GameWidgetBase.h"
#include "runtime/object/WeakObjectPtr.h"

class SizedIconWidget : public GameWidgetBase {
  GW_CLASS(SizedIconWidget, GameWidgetBase)

 public:
  WeakObjectPtr<ObjectBase> Icon;
  float OffsetX = 0.0f;
  float OffsetY = 0.0f;
  float Width = 64.0f;
  float Height = 64.0f;
};
