/*
 * Turns two fills in the range 0 to 1 into the scale and material scalars of a bar and a frame
 * apiece. The setters clamp and store the value, then hand it to ShowFill, which does the drawing
 * for both. Show resets the meter and collapses the icon, so Track has to come after it for its
 * tuning values and icon to last.
 */
#include "game/screens/CharacterMeterWidget.h"

#include <algorithm>

#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/GameCharacter.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"

void CharacterMeterWidget::ShowFill(float fill, const char* barName, const char* frameName, float frameFactor) {
  if (auto* bar = CastObject<ImageWidget>(FindChildByName(NameValue(barName)))) {
    // The bar fills from its left edge.
    bar->SetRenderPivot({0.0f, 0.5f});
    bar->SetRenderScale({fill, 1.0f});
    if (MutableMaterial* material = bar->GetMutableMaterial()) material->SetNamedScalar(NameValue(kFillParameter), fill);
  }
  if (auto* frame = CastObject<ImageWidget>(FindChildByName(NameValue(frameName)))) {
    frame->SetRenderPivot({0.0f, 0.5f});
    // The cap applies before the factor: a second fill of 1 gives 0.95 * 0.5 = 0.475, and one of
    // 0.25 gives 0.125.
    frame->SetRenderScale({std::min(fill, kFrameCap) * frameFactor, 1.0f});
    if (MutableMaterial* material = frame->GetMutableMaterial())
      material->SetNamedScalar(NameValue(kFrameParameter), SecondFill);
  }
}

void CharacterMeterWidget::SetFirstFill(float fill) {
  FirstFill = std::clamp(fill, 0.0f, 1.0f);
  ShowFill(FirstFill, kFirstBarName, kFirstFrameName, 1.0f);
}

void CharacterMeterWidget::SetSecondFill(float fill) {
  // Stored before ShowFill runs, because ShowFill reads SecondFill itself for the frame material.
  SecondFill = std::clamp(fill, 0.0f, 1.0f);
  ShowFill(SecondFill, kSecondBarName, kSecondFrameName, kSecondFrameFactor);
}

void CharacterMeterWidget::Track(GameCharacter* character, float tuningA, float tuningB) {
  TuningA = tuningA;
  TuningB = tuningB;
  TrackedCharacter = character;
  Tracking = 1;
  if (Widget* icon = FindChildByName(NameValue(kIconName))) icon->SetVisibility(WidgetVisibility_Visible);
  // A null character skips this raise and the next, though the fields and the icon above are
  // already set.
  if (ObjectBase* linked = character ? character->LinkedObject.Get() : nullptr) CharacterCallB.Raise(linked);
  if (CharacterAnimationLogic* logic = character ? GetAnimationLogic(character) : nullptr)
    CharacterAnimationLogic::RaiseAnimationLogicIntEvent.Raise(logic, 1);
}

void CharacterMeterWidget::Show() {
  GameWidgetBase::Show();
  if (Widget* icon = FindChildByName(NameValue(kIconName))) icon->SetVisibility(WidgetVisibility_Collapsed);
  SetVisibility(WidgetVisibility_Visible);
  TuningA = TuningB = kShownTuning;
  SetFirstFill(kShownFirstFill);
  SetSecondFill(kShownTuning);
}

void CharacterMeterWidget::BaseHandlerE() {
  GameWidgetBase::BaseHandlerE();
  // Going through the setters also clamps values that were written straight to the described
  // members.
  SetFirstFill(FirstFill);
  SetSecondFill(SecondFill);
}

GW_DESCRIBE_CLASS(CharacterMeterWidget, d) {
  d.Member("FirstFill", &CharacterMeterWidget::FirstFill)
      .Member("SecondFill", &CharacterMeterWidget::SecondFill)
      .Member("TuningA", &CharacterMeterWidget::TuningA)
      .Member("TuningB", &CharacterMeterWidget::TuningB)
      .Member("Tracking", &CharacterMeterWidget::Tracking);
  d.Function("SetFirstFill", &CharacterMeterWidget::SetFirstFill, {"Fill"})
      .Function("SetSecondFill", &CharacterMeterWidget::SetSecondFill, {"Fill"});
}
