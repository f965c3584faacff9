#pragma once
// CompositeWidget: one content child framed by padding over a background colour (a backdrop for
// texts and rows). The background's opacity 0 (the default) paints nothing.
#include "runtime/ui/Panel.h"

class CompositeWidget : public Panel {
  GW_CLASS(CompositeWidget, Panel)

 public:
  WidgetMargin ContentPadding;
  LinearColour BackgroundColour{0, 0, 0, 0};
  // A fixed desired width (padding included) in place of the content's, while OverrideWidth is set.
  bool OverrideWidth = false;
  float WidthOverride = 0;
  void SetWidthOverride(float width) { OverrideWidth = true, WidthOverride = width; }
  int32_t GetMaxChildren() const override { return 1; }
  ClassRecord* GetSlotClass() const override { return PanelSlot::StaticClass(); }
  void Paint(WidgetPaintContext& context) const override;

 protected:
  WidgetVector2 ComputeDesiredSize() const override;
  void ArrangeChildren(const WidgetGeometry& geometry) override;
};
