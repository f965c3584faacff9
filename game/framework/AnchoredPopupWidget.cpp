#include "game/framework/AnchoredPopupWidget.h"

#include "runtime/reflect/Describe.h"
#include "runtime/ui/PanelSlot.h"

int32_t AnchoredPopupWidget::PlaceInViewport(float viewportHeight) {
  GameWidgetBase* anchor = GetAnchor();
  if (!anchor) return 0;
  PlaceNextToWidget(anchor, {1.0f, 0.0f}, {0.0f, 0.0f}, true);
  auto* slot = CastObject<FreePlacementSlot>(GetSlot());
  if (!slot) return 0;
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

GW_DESCRIBE_CLASS(AnchoredPopupWidget, d) { d.Function("PlaceInViewport", &AnchoredPopupWidget::PlaceInViewport, {"ViewportHeight"}); }
