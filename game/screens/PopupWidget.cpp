/*
 * The lines are kept for measuring and shown as one joined text, while placement works from the
 * widget's desired size.
 */
#include "game/screens/PopupWidget.h"

#include "runtime/reflect/Describe.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/TextWidget.h"

void PopupWidget::SetLines(const DynamicArray<WideText>& lines) {
  Lines = lines;
  static const NameValue childName("Lines");
  auto* text = CastObject<TextWidget>(FindChildByName(childName));
  // Lines is already stored, so MeasureStackHeight works without the text child.
  if (!text) return;
  WideText joined;
  for (int32_t i = 0; i < Lines.Num(); ++i) {
    if (i > 0) joined.Append(u"\n");
    joined.Append(Lines[i].View());
  }
  text->SetText(DisplayText(joined));
}

float PopupWidget::MeasureStackHeight(FontAsset* font) const {
  if (Lines.Num() == 0) return 0.0f;
  FontAsset* use = FontOrDefault(font);
  // The first line's height stands for all: three lines at 20 give 60.
  const float lineHeight = use ? use->MeasureText(Lines[0].View(), static_cast<float>(FontSize)).Y : 0.0f;
  return static_cast<float>(Lines.Num()) * lineHeight;
}

void PopupWidget::SetScreenPlacement(WidgetVector2 position, WidgetVector2 alignment) {
  PlacedPosition = position;
  PlacedAlignment = alignment;
  const WidgetVector2 size = GetDesiredSize();
  // Alignment is a fraction of the size: position 100, width 40 and alignment 0.5 give a left edge
  // of 80.
  SetVector2B({position.X - alignment.X * size.X, position.Y - alignment.Y * size.Y});
}

GW_DESCRIBE_CLASS(PopupWidget, d) {
  d.Member("Lines", &PopupWidget::Lines).Member("FontSize", &PopupWidget::FontSize);
}
