/*
 * Writes four stored floats into the material of a named image child on each property refresh, so
 * values changed through the setters stay undrawn until the next one.
 */
#include "game/framework/ParameterImageWidget.h"

#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"

// A failed lookup is not remembered, so a child added later is still found.
ImageWidget* ParameterImageWidget::GetImageChild() {
  if (!image_) image_ = CastObject<ImageWidget>(FindChildByName(NameValue(kImageChildName)));
  return image_.Get();
}

void ParameterImageWidget::BaseHandlerE() {
  GameWidgetBase::BaseHandlerE();
  ImageWidget* image = GetImageChild();
  // The material is fetched anew at each refresh, so no pointer to it is kept between calls.
  MutableMaterial* material = image ? image->GetMutableMaterial() : nullptr;
  if (!material) return;
  // The order must match kParameterNames: entry 1 sends SecondParameter to "ParameterB".
  const float values[4] = {FirstParameter, SecondParameter, ThirdParameter, FourthParameter};
  for (int i = 0; i < 4; ++i) material->SetNamedScalar(NameValue(kParameterNames[i]), values[i]);
}

GW_DESCRIBE_CLASS(ParameterImageWidget, d) {
  d.Member("FirstParameter", &ParameterImageWidget::FirstParameter)
      .Member("SecondParameter", &ParameterImageWidget::SecondParameter)
      .Member("ThirdParameter", &ParameterImageWidget::ThirdParameter)
      .Member("FourthParameter", &ParameterImageWidget::FourthParameter);
  d.Function("SetFirstParameter", &ParameterImageWidget::SetFirstParameter, {"Value"})
      .Function("SetSecondParameter", &ParameterImageWidget::SetSecondParameter, {"Value"})
      .Function("SetThirdParameter", &ParameterImageWidget::SetThirdParameter, {"Value"})
      .Function("SetFourthParameter", &ParameterImageWidget::SetFourthParameter, {"Value"});
}
