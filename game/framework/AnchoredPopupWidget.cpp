/*
 * Places a pop-up beside another widget and works out how far its content can scroll. A pending
 * layout is consumed by Tick, which runs one desired-size pass and with it a new scroll
 * measurement. Fitting to a viewport height is a separate call that Tick does not make.
 */
#include "game/framework/AnchoredPopupWidget.h"

#include "runtime/reflect/Describe.h"
#include "runtime/ui/PanelSlot.h"

int32_t AnchoredPopupWidget::PlaceInViewport(float viewportHeight) {
  GameWidgetBase* anchor = GetAnchor();
  if (!anchor) return 0;
  PlaceNextToWidget(anchor, {1.0f, 0.0f}, {0.0f, 0.0f}, true);
  auto* slot = CastObject<FreePlacementSlot>(GetSlot());
  if (!slot) return 0;
  // The factor is negative, so a step goes up. An anchor 40 high gives -40: a pop-up 300 high at Y
  // 500 against a viewport of 720 has its bottom at 800, then 760, then 720, which no longer
  // exceeds the limit, so 2 is returned.
  const float step = kStepFactor * anchor->GetPlacementSize().Y;
  int32_t steps = 0;
  while (GetScaledSize(true).Y + PlacedPosition.Y > viewportHeight) {
    const WidgetVector2 next{PlacedPosition.X, PlacedPosition.Y + step};
    // A step that does not move the pop-up up would repeat for ever.
    if (!(next.Y < PlacedPosition.Y)) break;
    PlacedPosition = next;
    slot->SetPosition(next);
    ++steps;
  }
  return steps;
}

void AnchoredPopupWidget::MeasureScrollRange() {
  if (!Content.Get()) Content = FindChildByName(NameValue(kContentName));
  if (!Viewport.Get()) Viewport = FindChildByName(NameValue(kViewportName));
  ScrollVelocity = 0.0f;
  Widget* content = Content.Get();
  Widget* viewport = Viewport.Get();
  if (!content || !viewport) return;
  const auto* slot = CastObject<FreePlacementSlot>(viewport->GetSlot());
  const float viewportHeight = slot ? slot->GetSize().Y : viewport->GetCachedGeometry().Size.Y;
  // Not clamped: content 200 high in a viewport of 300 gives -100.
  ScrollRange = (content->GetDesiredSize().Y - viewportHeight) * kScrollRangeFactor;
}

void AnchoredPopupWidget::RefreshDesiredSize(bool anchored) {
  CachedDesiredSize = GetDesiredSize();
  LayoutPending = 0;
  MeasureScrollRange();
  if (Widget* content = Content.Get()) content->InvalidateLayout();
  if (anchored)
    if (GameWidgetBase* anchor = GetAnchor())
      PlaceNextToWidget(anchor, {1.0f, kAnchoredOffsetY}, {0.0f, kAnchoredSizeFactorY}, false);
}

void AnchoredPopupWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  // Just an explicit Anchor selects the anchored form here; the parent that GetAnchor falls back
  // on does not.
  if (LayoutPending) RefreshDesiredSize(Anchor.Get() != nullptr);
}

GW_DESCRIBE_CLASS(AnchoredPopupWidget, d) {
  d.Member("ScrollRange", &AnchoredPopupWidget::ScrollRange).Member("LayoutPending", &AnchoredPopupWidget::LayoutPending);
  d.Function("MeasureScrollRange", &AnchoredPopupWidget::MeasureScrollRange); d.Function("PlaceInViewport", &AnchoredPopupWidget::PlaceInViewport, {"ViewportHeight"}); }
