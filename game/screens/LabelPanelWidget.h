#pragma once
// LabelPanelWidget: the label panel: a panel that lists the texts it is handed (its script event
// receives them; its class data lays them out) under a label set by a second event.
#include <utility>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/reflect/ScriptEvent.h"

class LabelPanelWidget : public GameWidgetBase {
  GW_CLASS(LabelPanelWidget, GameWidgetBase)

 public:
  static inline const ScriptEvent<void(DynamicArray<DisplayText>)> ListEvent{"ListEvent", {"List"}};
  static inline const ScriptEvent<void(DisplayText)> LabelEvent{"LabelEvent", {"Label"}};
  // The events' native handling: the panel keeps what it is handed.
  void OnList(DynamicArray<DisplayText> list) { Lines = std::move(list); }
  void OnLabel(DisplayText label) { Label = std::move(label); }

  DynamicArray<DisplayText> Lines;
  DisplayText Label;
};
