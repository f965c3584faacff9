#pragma once
// PlainEngineWidget: the base of native widgets that do their own measuring, arranging and
// painting (pure layout code): NativeDesiredSize is their desired size unless they override
// ComputeDesiredSize; they paint nothing unless they override Paint.
#include "runtime/ui/Widget.h"

class PlainEngineWidget : public Widget {
  GW_CLASS(PlainEngineWidget, Widget)

 public:
  WidgetVector2 NativeDesiredSize;

 protected:
  WidgetVector2 ComputeDesiredSize() const override { return NativeDesiredSize; }
};
