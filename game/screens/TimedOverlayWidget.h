#pragma once
// TimedOverlayWidget: an overlay that shows how far a timed wait has run.
#include "game/framework/GameWidgetBase.h"

class TimedOverlayWidget : public GameWidgetBase {
  GW_CLASS(TimedOverlayWidget, GameWidgetBase)

 public:
  void SetOverlayProgress(float value) { Progress = value; }
  float Progress = 0.0f;
};
