/*
 * The old alpha is read before the new one is stored, so a cue needs a crossing of 0: 0.5 to 0
 * hides, 0 to 0.5 shows, 0.5 to 0.2 does neither.
 */
#include "game/framework/CueFadeWidget.h"

#include "game/framework/WidgetInputHandlers.h"
#include "runtime/reflect/Describe.h"

void CueFadeWidget::SetOpacity(float opacity) {
  const float old = GetColour().A;
  LinearColour colour = GetColour();
  colour.A = opacity;
  SetColour(colour);
  if (old > 0.0f && opacity <= 0.0f) TriggerCueFor(HideCue.Get(), this);
  if (old <= 0.0f && opacity > 0.0f) TriggerCueFor(ShowCue.Get(), this);
}

GW_DESCRIBE_CLASS(CueFadeWidget, d) { d.Function("SetOpacity", &CueFadeWidget::SetOpacity, {"Opacity"}); }
