/*
 * Two widgets that add their own step to a mouse or touch press and otherwise rely on the base
 * press handler.
 */
#include "game/framework/InputWidgetKinds.h"

#include "game/framework/WidgetInputHandlers.h"
#include "runtime/reflect/Describe.h"

InputReplyRecord CueSliderWidget::BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) {
  const Widget* cueChild = FindChildByName(NameValue(kCueChildName));
  // The base handler is passed as a callback, so TwoSidedCuePress controls when it runs.
  return TwoSidedCuePress(this, cueChild, event, LeftCue.Get(), RightCue.Get(),
                          [&] { return Super::BasePressHandler(geometry, event); });
}

InputReplyRecord DelegatingButtonWidget::BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) {
  // Runs first; the reply returned is the base handler's.
  ExecuteInputDelegate(PressDelegate, geometry, event);
  return Super::BasePressHandler(geometry, event);
}

GW_DESCRIBE_CLASS(CueSliderWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(DelegatingButtonWidget, d) { d.Member("PressDelegate", &DelegatingButtonWidget::PressDelegate); }
