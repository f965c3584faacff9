#pragma once
// CanvasPanel: children placed freely (FreePlacementSlot), painted and hit-tested in the order of
// their slots' z-order (equal z: the order they were added). Its desired size reaches the
// farthest child.
#include "runtime/ui/Panel.h"

class CanvasPanel : public Panel {
  GW_CLASS(CanvasPanel, Panel)

 public:
  ClassRecord* GetSlotClass() const override { return FreePlacementSlot::StaticClass(); }
  void GetPaintOrder(std::vector<PanelSlot*>& out) const override;

 protected:
  WidgetVector2 ComputeDesiredSize() const override;
  void ArrangeChildren(const WidgetGeometry& geometry) override;
};
