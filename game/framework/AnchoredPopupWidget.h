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
  // Our choices: the scroll range factor, the anchored form's vertical offset and size factor,
  // and the names of the content and viewport children.
  static constexpr float kScrollRangeFactor = 1.0f;
  static constexpr float kAnchoredOffsetY = 0.0f;
  static constexpr float kAnchoredSizeFactorY = 0.0f;
  static inline const char* const kContentName = "Content";
  static inline const char* const kViewportName = "Viewport";

  // Beside the anchor (right edge, top), then up by whole anchor heights while the pop-up's
  // bottom lies below viewportHeight. Answers the number of steps taken.
  int32_t PlaceInViewport(float viewportHeight);
  // The scroll range of the content inside the viewport (the content's desired height less the
  // viewport slot's height, times kScrollRangeFactor); the scroll stops.
  void MeasureScrollRange();
  // The desired-size step of the pop-up forms: the size is cached, the pending layout cleared,
  // the scroll range measured; the anchored form then places itself by its anchor.
  void RefreshDesiredSize(bool anchored);
  // A pending layout runs the desired-size step (the anchored form when an anchor is set).
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  GameWidgetBase* GetAnchor() const { return Anchor.Get() ? Anchor.Get() : ParentWidget.Get(); }

  WeakObjectPtr<GameWidgetBase> Anchor;
  uint8_t LayoutPending = 0;
  WeakObjectPtr<Widget> Content;
  WeakObjectPtr<Widget> Viewport;
  float ScrollVelocity = 0.0f;
  float ScrollRange = 0.0f;
};
