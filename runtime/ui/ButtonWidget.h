#pragma once
// ButtonWidget: a pressable image leaf with two handler lists bound by name. A press on it raises
// ClickedList (no parameters), then ValueList with where across the button it was pressed (0 at
// the left edge, 1 at the right), and answers handled. Game thread only.
#include "runtime/reflect/ScriptMulticastDelegate.h"
#include "runtime/ui/ImageLeafWidget.h"

class ButtonWidget : public ImageLeafWidget {
  GW_CLASS(ButtonWidget, ImageLeafWidget)

 public:
  // Raises both lists as a press at the fraction would (clamped to 0 .. 1).
  void Click(float fraction);
  InputReplyRecord BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) override;

  ScriptMulticastDelegate ClickedList;
  ScriptMulticastDelegate ValueList;  // one float parameter
  int32_t ClickCount = 0;
};
