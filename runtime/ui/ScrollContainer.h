#pragma once
// ScrollContainer: its children stacked vertically at their desired heights and moved up by the
// scroll offset; what lies outside the container is clipped (not painted, not hit).
#include "runtime/ui/Panel.h"

class ScrollContainer : public Panel {
  GW_CLASS(ScrollContainer, Panel)

 public:
  float ScrollOffset = 0;

  void SetScrollOffset(float offset) { ScrollOffset = offset; }
  // The scroll offset that shows the end of the content (0 when everything fits).
  float GetScrollOffsetOfEnd() const;
  bool ClipsChildren() const override { return true; }
  ClassRecord* GetSlotClass() const override { return PanelSlot::StaticClass(); }

 protected:
  WidgetVector2 ComputeDesiredSize() const override;
  void ArrangeChildren(const WidgetGeometry& geometry) override;
};
