#pragma once
// StackPanel: children one after another, top to bottom (Orientation 0) or left to right (1).
// Along the panel each child takes its desired size plus its slot's padding (fill slots share
// what is left by weight); across it the slot's alignment places it.
#include "runtime/ui/Panel.h"

class StackPanel : public Panel {
  GW_CLASS(StackPanel, Panel)

 public:
  uint8_t Orientation = 0;  // 0 vertical, 1 horizontal
  ClassRecord* GetSlotClass() const override { return SizingSlot::StaticClass(); }

 protected:
  WidgetVector2 ComputeDesiredSize() const override;
  void ArrangeChildren(const WidgetGeometry& geometry) override;
};

// The linear layout the stacking and list panels share.
WidgetVector2 MeasureLinear(const Panel& panel, bool horizontal);
void ArrangeLinear(Panel& panel, const WidgetGeometry& geometry, bool horizontal);
