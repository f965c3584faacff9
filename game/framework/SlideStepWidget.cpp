/*
 * Eases a set of placed slots toward their targets by a fraction of the remaining way, then tests
 * arrival on the first entry alone.
 */
#include "game/framework/SlideStepWidget.h"

#include <algorithm>
#include <cmath>

#include "runtime/reflect/Describe.h"
#include "runtime/ui/PanelSlot.h"

namespace {

// Linear blend per axis: from 10 to 30 with share 0.25 gives 15.
WidgetVector2 Toward(WidgetVector2 from, WidgetVector2 to, float share) {
  return {from.X + (to.X - from.X) * share, from.Y + (to.Y - from.Y) * share};
}

}  // namespace

void SlideStepWidget::SlideStep(float x) {
  // The clamp prevents overshoot: x 0.5 at Rate 4 gives 2, cut to 1, which lands exactly on the
  // target.
  const float share = std::clamp(x * Rate, 0.0f, 1.0f);
  for (const SlideEntry& entry : Entries)
    if (FreePlacementSlot* slot = entry.Slot.Get()) {
      slot->SetPosition(Toward(slot->GetPosition(), entry.TargetPosition, share));
      slot->SetSize(Toward(slot->GetSize(), entry.TargetSize, share));
    }
  if (Entries.Num() == 0) return;
  FreePlacementSlot* first = Entries[0].Slot.Get();
  if (!first) return;
  const WidgetVector2 at = first->GetPosition();
  const WidgetVector2 target = Entries[0].TargetPosition;
  // Measured after the move, on position only; an offset of (1, 1) is about 1.41 and counts as
  // arrived.
  if (std::hypot(at.X - target.X, at.Y - target.Y) <= kArrivalDistance)
    if (ObjectBase* object = TargetObject.Get()) ArrivedEvent.Raise(object);
}

GW_DESCRIBE_CLASS(SlideStepWidget, d) {
  d.Member("Rate", &SlideStepWidget::Rate);
  d.Event(SlideStepWidget::ArrivedEvent);
  d.Function("SlideStep", &SlideStepWidget::SlideStep, {"X"});
}
