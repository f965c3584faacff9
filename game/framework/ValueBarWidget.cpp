/*
 * Clamps a new value, stores it, tells the listeners and then moves the fill child, which is
 * looked up by name on first need.
 */
#include "game/framework/ValueBarWidget.h"

#include <algorithm>

#include "game/base/NamedBindingListReflection.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/ProgressBarWidget.h"

void ValueBarWidget::SetValue(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == Value) return;
  // Stored before the broadcast, so a listener that sets the same value again returns at the
  // equality test.
  Value = value;
  struct {
    float value;
  } parameters{value};
  BroadcastNamedBindings(ValueChangedHandlers, &parameters);
  if (!fill_) fill_ = CastObject<ProgressBarWidget>(FindChildByName(NameValue(kFillChildName)));
  if (ProgressBarWidget* fill = fill_.Get()) fill->Percent = value;
}

GW_DESCRIBE_CLASS(ValueBarWidget, d) {
  d.Member("Value", &ValueBarWidget::Value).Member("ValueChangedHandlers", &ValueBarWidget::ValueChangedHandlers);
  d.Function("SetValue", &ValueBarWidget::SetValue, {"Value"});
}
