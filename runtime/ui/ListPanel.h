#pragma once
// ListPanel: a vertical list of entries (menus, rows); spacing between entries is the entries'
// slot padding. Laid out like a vertical StackPanel, but a kind of its own for class tests.
#include "runtime/ui/Panel.h"

class ListPanel : public Panel {
  GW_CLASS(ListPanel, Panel)

 public:
  ClassRecord* GetSlotClass() const override { return SizingSlot::StaticClass(); }

 protected:
  WidgetVector2 ComputeDesiredSize() const override;
  void ArrangeChildren(const WidgetGeometry& geometry) override;
};
