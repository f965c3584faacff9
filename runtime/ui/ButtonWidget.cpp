/*
 * Turns a pointer press into a fraction across the button's width and broadcasts it to the handler
 * lists.
 */
#include "runtime/ui/ButtonWidget.h"

#include <algorithm>

#include "core/InputReplyRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/WidgetInputEvent.h"

void ButtonWidget::Click(float fraction) {
  ++ClickCount;
  ClickedList.Broadcast(nullptr);
  float value = std::clamp(fraction, 0.0f, 1.0f);
  ValueList.Broadcast(&value);
}

InputReplyRecord ButtonWidget::BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) {
  const float width = geometry.Size.X;
  // With the button at x 100 and 200 wide, a press at 150 gives 0.25. A width of zero would divide
  // by zero, so it counts as the left edge.
  Click(width > 0 ? (event.ScreenPosition.X - geometry.Position.X) / width : 0.0f);
  InputReplyRecord reply;
  reply.Handled = true;
  return reply;
}

GW_DESCRIBE_CLASS(ButtonWidget, d) {
  d.Member("ClickedList", &ButtonWidget::ClickedList).Member("ValueList", &ButtonWidget::ValueList);
  d.Member("ClickCount", &ButtonWidget::ClickCount);
}
