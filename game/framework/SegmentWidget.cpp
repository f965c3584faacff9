#include "game/framework/SegmentWidget.h"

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

void SegmentWidget::BaseHandlerE() {
  GameWidgetBase::BaseHandlerE();
  SetState(State, true);
}

GW_DESCRIBE_CLASS(SegmentWidget, d) {
  d.Member("FirstParameter", &SegmentWidget::FirstParameter)
      .Member("SecondParameter", &SegmentWidget::SecondParameter)
      .Member("State", &SegmentWidget::State);
  d.Function("SetState", &SegmentWidget::SetState, {"State", "Immediate"});
}
