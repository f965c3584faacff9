#pragma once
// SavedNoticeWidget: the short notice put on the screen after each save. It takes itself off the
// screen once its time is up, so saves never pile widgets up. Game thread only.
#include "game/framework/GameWidgetBase.h"

class SavedNoticeWidget : public GameWidgetBase {
  GW_CLASS(SavedNoticeWidget, GameWidgetBase)

 public:
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  // How long the notice stays (our choice: two seconds); 0 or less goes at the first tick.
  float ShowSeconds = 2.0f;
  float ShownFor = 0.0f;
};
