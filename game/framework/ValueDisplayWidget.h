#pragma once
// ValueDisplayWidget: a labelled value display; its text is kept and shown in its text child.
#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/DisplayText.h"

class ValueDisplayWidget : public GameWidgetBase {
  GW_CLASS(ValueDisplayWidget, GameWidgetBase)

 public:
  static inline const char* const kTextName = "ValueLabel";  // our choice

  // Keeps the text when it differs and shows it (keyed) in the text child.
  void SetValueLabelText(const DisplayText& text);
  TextWidget* GetTextChild();

  DisplayText OwnText;
  int64_t Key = -1;
  float Scale = 1.0f;
  WeakObjectPtr<TextWidget> TextChild;
};
