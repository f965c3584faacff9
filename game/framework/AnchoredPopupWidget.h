#pragma once
// AnchoredPopupWidget: a pop-up that places itself next to its anchor (its parent widget) and,
// in its viewport-fitting form, moves up by steps of the anchor's height until it fits the
// viewport; a step that gains nothing (an anchor of no height) ends the fitting. Game thread.
#include "game/framework/GameWidgetBase.h"

class AnchoredPopupWidget : public GameWidgetBase {
  GW_CLASS(AnchoredPopupWidget, GameWidgetBase)

 public:
  // Each step moves the pop-up up by this many anchor heights (our choice).
  static constexpr float kStepFactor = -1.0f;

  // Beside the anchor (right edge, top), then up by whole anchor heights while the pop-up's
  // bottom lies below viewportHeight. Answers the number of steps taken.
  int32_t PlaceInViewport(float viewportHeight);
  GameWidgetBase* GetAnchor() const { return Anchor.Get() ? Anchor.Get() : ParentWidget.Get(); }

  WeakObjectPtr<GameWidgetBase> Anchor;
  uint8_t LayoutPending = 0;
};
