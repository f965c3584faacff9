/*
 * Shows an integer in a named text child, as plain digits or as a duration. SetValue stores the
 * number and writes the text; the property refresh runs it again with the stored number.
 */
#include "game/framework/NumberLabelWidget.h"

#include <string>

#include "game/central/CentralAccess.h"
#include "runtime/reflect/Describe.h"

TextWidget* NumberLabelWidget::GetTextChild() {
  if (!TextChild.Get()) TextChild = CastObject<TextWidget>(FindChildByName(NameValue(kTextName)));
  return TextChild.Get();
}

void NumberLabelWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  for (int32_t i = 0; i < 2; ++i) ValueChildren[i] = CastObject<NumberLabelWidget>(FindChildByName(NameValue(kValueNames[i])));
  CaptionChild = CastObject<TextWidget>(FindChildByName(NameValue(kCaptionName)));
  BackdropChild = FindChildByName(NameValue(kBackdropName));
  GetTextChild();
}

void NumberLabelWidget::BaseHandlerE() {
  GameWidgetBase::BaseHandlerE();
  SetValue(Value);
}

void NumberLabelWidget::SetValue(int32_t value) {
  // Storing comes before the child check, so a number set while the text child is missing appears
  // at a later refresh. An unchanged number is still written, as BaseHandlerE needs.
  if (Value != value) Value = value;
  TextWidget* text = GetTextChild();
  if (!text) return;
  text->SetText(DisplayText(DurationFormat ? FormatDurationTextOf(value) : WideText::FromUtf8(std::to_string(value))));
}

GW_DESCRIBE_CLASS(NumberLabelWidget, d) {
  d.Member("Value", &NumberLabelWidget::Value).Member("DurationFormat", &NumberLabelWidget::DurationFormat);
  d.Function("SetValue", &NumberLabelWidget::SetValue, {"Value"});
}
