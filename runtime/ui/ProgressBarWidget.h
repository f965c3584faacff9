#pragma once
// ProgressBarWidget: a bar filled left to right by Percent (0..1, clamped when painted).
#include "runtime/ui/Widget.h"

class ProgressBarWidget : public Widget {
  GW_CLASS(ProgressBarWidget, Widget)

 public:
  float Percent = 0;
  LinearColour FillColour{0.2f, 0.7f, 0.3f, 1};
  LinearColour BackgroundColour{0.15f, 0.15f, 0.15f, 1};
  WidgetVector2 BarSize{200, 16};  // our default desired size

  void SetPercent(float percent) { Percent = percent; }
  float GetPercent() const { return Percent; }
  void Paint(WidgetPaintContext& context) const override;

 protected:
  WidgetVector2 ComputeDesiredSize() const override { return BarSize; }
};
