#pragma once
// PopupWidget: one popup of the manager's queue: its text lines (shown in its text child named
// "Lines", one line per row, when the class has that child), the font size it measures them at,
// and where on the screen it stands (a render translation from the top-left, with an alignment).
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"

class FontAsset;

class PopupWidget : public GameWidgetBase {
  GW_CLASS(PopupWidget, GameWidgetBase)

 public:
  void SetLines(const DynamicArray<WideText>& lines);
  // The height the popup takes in the stack: its line count times the height of its first line
  // in the font at FontSize (the default font without one).
  float MeasureStackHeight(FontAsset* font) const;
  void SetScreenPlacement(WidgetVector2 position, WidgetVector2 alignment);

  DynamicArray<WideText> Lines;
  int32_t FontSize = 28;
  WidgetVector2 PlacedPosition;
  WidgetVector2 PlacedAlignment;
};
