#include "game/framework/ValueDisplayWidget.h"

#include "game/base/KeyedText.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/TextWidget.h"

TextWidget* ValueDisplayWidget::GetTextChild() {
  if (!TextChild.Get()) TextChild = CastObject<TextWidget>(FindChildByName(NameValue(kTextName)));
  return TextChild.Get();
}

void ValueDisplayWidget::SetValueLabelText(const DisplayText& text) {
  if (!(OwnText == text)) OwnText = text;
  if (TextWidget* child = GetTextChild()) child->SetText(MakeKeyedTextFromText(text));
}

GW_DESCRIBE_CLASS(ValueDisplayWidget, d) { d.Member("OwnText", &ValueDisplayWidget::OwnText).Member("Scale", &ValueDisplayWidget::Scale); }
