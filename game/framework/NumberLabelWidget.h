#pragma once
// NumberLabelWidget: a number in its text child, as a duration ("h:mm:ss"-style) when its
// duration byte is set (also for 0), else as decimal digits. Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"

class NumberLabelWidget : public GameWidgetBase {
  GW_CLASS(NumberLabelWidget, GameWidgetBase)

 public:
  static inline const char* const kTextName = "NumberText";  // our choice
  void SetValue(int32_t value);
  TextWidget* GetTextChild();

  int32_t Value = 0;
  uint8_t DurationFormat = 0;
  WeakObjectPtr<TextWidget> TextChild;
};
