#include "game/framework/LayeredItemsWidget.h"

#include <algorithm>
#include <vector>

#include "runtime/reflect/Describe.h"
#include "runtime/ui/PanelSlot.h"

void LayeredItemsWidget::RestackItems() {
  std::vector<Widget*> sorted;
  for (const WeakObjectPtr<Widget>& item : Items)
    if (Widget* widget = item.Get()) sorted.push_back(widget);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Widget* a, const Widget* b) { return a->GetRenderScale().X < b->GetRenderScale().X; });
  for (size_t i = 0; i < sorted.size(); ++i)
    if (auto* slot = CastObject<FreePlacementSlot>(sorted[i]->GetSlot())) slot->SetZOrder(static_cast<int32_t>(i));
}

GW_DESCRIBE_CLASS(LayeredItemsWidget, d) { d.Function("RestackItems", &LayeredItemsWidget::RestackItems); }
