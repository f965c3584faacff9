#include "game/framework/KeyPromptWidget.h"

#include "game/framework/CodedImageWidget.h"
#include "runtime/reflect/Describe.h"

CodedImageWidget* KeyPromptWidget::GetImageChild() {
  if (!ImageChild.Get()) ImageChild = CastObject<CodedImageWidget>(FindChildByName(NameValue(kImageName)));
  return ImageChild.Get();
}

void KeyPromptWidget::ApplyKey() {
  if (CodedImageWidget* image = GetImageChild()) image->SetKeyCode(KeyCode);
}

void KeyPromptWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  ApplyKey();
}

GW_DESCRIBE_CLASS(KeyPromptWidget, d) {
  d.Member("KeyCode", &KeyPromptWidget::KeyCode);
  d.Function("ApplyKey", &KeyPromptWidget::ApplyKey);
}
