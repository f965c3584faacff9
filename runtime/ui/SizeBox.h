#pragma once
// SizeBox: one child, with the desired width and height overridden when the overrides are set.
#include "runtime/ui/Panel.h"

class SizeBox : public Panel {
  GW_CLASS(SizeBox, Panel)

 public:
  bool OverrideWidth = false;
  bool OverrideHeight = false;
  float WidthOverride = 0;
  float HeightOverride = 0;

  void SetWidthOverride(float width) { OverrideWidth = true, WidthOverride = width; }
  void SetHeightOverride(float height) { OverrideHeight = true, HeightOverride = height; }
  void ClearOverrides() { OverrideWidth = OverrideHeight = false; }
  int32_t GetMaxChildren() const override { return 1; }
  ClassRecord* GetSlotClass() const override { return PanelSlot::StaticClass(); }

 protected:
  WidgetVector2 ComputeDesiredSize() const override;
  void ArrangeChildren(const WidgetGeometry& geometry) override;
};
