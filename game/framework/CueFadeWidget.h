#pragma once
// CueFadeWidget: plays its show cue when its opacity rises from 0 and its hide cue when it falls
// to 0.
#include "game/framework/GameWidgetBase.h"

class CueFadeWidget : public GameWidgetBase {
  GW_CLASS(CueFadeWidget, GameWidgetBase)

 public:
  void SetOpacity(float opacity);

  WeakObjectRef HideCue;
  WeakObjectRef ShowCue;
};
