/*
 * Moves a set of items toward their targets a little each frame and restacks them by the scale
 * they have reached. Items and targets are paired by index, and the frame tick does nothing while
 * there are no targets. The first pair alone decides when the arrival target is told.
 */
#include "game/framework/LayeredItemsWidget.h"

#include <algorithm>
#include <vector>

#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/ui/PanelSlot.h"

void LayeredItemsWidget::UpdateItems(float deltaSeconds) {
  // The share of the remaining way covered in this step: at speed 4 and 0.016 seconds it is 0.064,
  // so a scale of 1 with target 2 becomes 1.064. Steps shrink as the item nears its target.
  const float t = deltaSeconds * EasingSpeed;
  for (int32_t i = 0; i < Items.Num() && i < Targets.Num(); ++i) {
    Widget* item = Items[i].Get();
    if (!item) continue;
    const Target& target = Targets[i];
    const WidgetVector2 scale = item->GetRenderScale();
    const WidgetVector2 move = item->GetRenderTranslation();
    item->SetRenderScale({scale.X + (target.Scale.X - scale.X) * t, scale.Y + (target.Scale.Y - scale.Y) * t});
    item->SetVector2B({move.X + (target.Translation.X - move.X) * t, move.Y + (target.Translation.Y - move.Y) * t});
  }
  // Restacking follows the easing because the order depends on the scales just set.
  RestackItems();
  Widget* first = Items.Num() > 0 ? Items[0].Get() : nullptr;
  if (!first || Targets.Num() == 0) return;
  const WidgetVector2 at = first->GetRenderTranslation();
  const float dx = Targets[0].Translation.X - at.X, dy = Targets[0].Translation.Y - at.Y;
  // Squared lengths are compared, so no root is needed: offsets of 0.6 and 0.8 give 1.0 and still
  // count as arrived. No arrival is remembered, so the call repeats on each update while the item
  // stays this near.
  if (dx * dx + dy * dy <= kArrivalDistanceSquared)
    if (ObjectBase* target = ArrivalTarget.Get())
      CallFunctionByName<void, NameValue>(target, NameValue(kArrivalFunction), NameValue(kArrivalName));
}

void LayeredItemsWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  if (Targets.Num() > 0) UpdateItems(deltaSeconds);
}

void LayeredItemsWidget::RestackItems() {
  std::vector<Widget*> sorted;
  for (const WeakObjectPtr<Widget>& item : Items)
    if (Widget* widget = item.Get()) sorted.push_back(widget);
  // Stability keeps items of equal scale in list order, so they don't swap places between frames.
  // Scales 1.0, 0.5, 1.0 get z-orders 1, 0, 2.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Widget* a, const Widget* b) { return a->GetRenderScale().X < b->GetRenderScale().X; });
  for (size_t i = 0; i < sorted.size(); ++i)
    if (auto* slot = CastObject<FreePlacementSlot>(sorted[i]->GetSlot())) slot->SetZOrder(static_cast<int32_t>(i));
}

GW_DESCRIBE_CLASS(LayeredItemsWidget, d) {
  d.Member("EasingSpeed", &LayeredItemsWidget::EasingSpeed);
  d.Function("RestackItems", &LayeredItemsWidget::RestackItems).Function("UpdateItems", &LayeredItemsWidget::UpdateItems, {"DeltaSeconds"});
}
