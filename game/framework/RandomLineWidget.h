#pragma once
// RandomLineWidget: one of its lines at random, split at the first separator into two parts that
// its two script events receive. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/DisplayText.h"

class RandomLineWidget : public GameWidgetBase {
  GW_CLASS(RandomLineWidget, GameWidgetBase)

 public:
  static inline const char16_t* const kSeparator = u"||";  // our choice

  static inline const ScriptEvent<void(DisplayText)> FirstPartEvent{"FirstPartEvent", {"Text"}};
  static inline const ScriptEvent<void(DisplayText)> SecondPartEvent{"SecondPartEvent", {"Text"}};

  DisplayText PickRandomLine();
  // The keyed text of the line (empty outside the lines); raises both part events.
  DisplayText ShowLine(int32_t index);

  DynamicArray<WideText> Lines;
  int32_t LineCount = 0;
  int32_t ChosenLine = 0;
};
