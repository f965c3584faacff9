/*
 * Shows a segment's state through two material scalars, either at once or over several frames.
 * SetState with immediate writes the end values and clears Animating; otherwise it only stores the
 * state, and Tick moves the values until they arrive. Tick ends most transitions by calling
 * SetState again with immediate, so the exact end values are written in one place. The first value
 * is read back from the material each frame, while the second is kept in SecondValue.
 */
#include "game/framework/SegmentWidget.h"

#include <algorithm>

#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"

ImageWidget* SegmentWidget::GetImageChild() {
  if (!image_) image_ = CastObject<ImageWidget>(FindChildByName(NameValue(kImageChildName)));
  return image_.Get();
}

void SegmentWidget::SetState(uint8_t state, bool immediate) {
  Animating = immediate ? 0 : 1;
  if (immediate && state <= 3) {
    // State 0 leaves the second value as it is and only puts out the light; 1 and 2 set it to 1, 3
    // to 0.
    if (state != 0) SecondValue = state == 3 ? 0.0f : 1.0f;
    ImageWidget* image = GetImageChild();
    // Without an image material nothing is shown; the state is stored all the same.
    if (MutableMaterial* material = image ? image->GetMutableMaterial() : nullptr) {
      material->SetNamedScalar(FirstParameter, state == 1 ? 1.0f : 0.0f);
      if (state != 0) material->SetNamedScalar(SecondParameter, SecondValue);
    }
  }
  State = state;
}

void SegmentWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  if (!Animating) return;
  ImageWidget* image = GetImageChild();
  MutableMaterial* material = image ? image->GetMutableMaterial() : nullptr;
  // Animating stays set here, so the transition starts once a material is there.
  if (!material) return;
  const float present = material->GetNamedScalar(FirstParameter);
  // The share of a full transition this frame; a transition time of 0 or less is over at once.
  const float share = AnimationSeconds > 0.0f ? deltaSeconds / AnimationSeconds : 1.0f;
  const auto show = [&](float first, float second) {
    material->SetNamedScalar(FirstParameter, first);
    SecondValue = second;
    material->SetNamedScalar(SecondParameter, second);
  };
  switch (State) {
    case 0:
      material->SetNamedScalar(FirstParameter, std::max(0.0f, present - deltaSeconds));
      if (present - deltaSeconds <= 0.0f) SetState(0, true);
      break;
    case 1: {
      const float first = std::min(1.0f, present + share);
      show(first, std::min(1.0f, SecondValue + share));
      // With 0.5 seconds per transition, lighting from 0 takes half a second; state 2 then lowers
      // the light by the frame time, which takes one second more. This handover exists only in the
      // animated path: a state 1 set immediately stays lit.
      if (first >= 1.0f && SecondValue >= 1.0f) State = 2;  // still animating: lit hands over to filled
      break;
    }
    case 2: {
      const float first = std::max(0.0f, present - deltaSeconds);
      show(first, std::min(1.0f, SecondValue + share));
      if (first <= 0.0f && SecondValue >= 1.0f) SetState(2, true);
      break;
    }
    case 3: {
      const float first = std::max(0.0f, present - share);
      show(first, std::max(0.0f, SecondValue - share));
      if (first <= 0.0f && SecondValue <= 0.0f) SetState(3, true);
      break;
    }
    default:
      break;
  }
}

void SegmentWidget::BaseHandlerE() {
  GameWidgetBase::BaseHandlerE();
  // Cuts a running transition short, as the immediate form jumps to the end values and clears
  // Animating.
  SetState(State, true);
}

GW_DESCRIBE_CLASS(SegmentWidget, d) {
  d.Member("FirstParameter", &SegmentWidget::FirstParameter)
      .Member("SecondParameter", &SegmentWidget::SecondParameter)
      .Member("State", &SegmentWidget::State)
      .Member("AnimationSeconds", &SegmentWidget::AnimationSeconds);
  d.Function("SetState", &SegmentWidget::SetState, {"State", "Immediate"});
}
