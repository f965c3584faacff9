#pragma once
// TimedOverlayWidget: an overlay that shows how far a timed wait has run: its overlay image's
// material takes the progress as a scalar and the image turns from red to green with it.
#include "game/framework/GameWidgetBase.h"

class TimedOverlayWidget : public GameWidgetBase {
  GW_CLASS(TimedOverlayWidget, GameWidgetBase)

 public:
  // The image child and the material parameter (our choice of names).
  static inline const char* const kOverlayImageName = "OverlayImage";
  static inline const char* const kProgressParameter = "Progress";

  void SetOverlayProgress(float value);
  float Progress = 0.0f;
};
