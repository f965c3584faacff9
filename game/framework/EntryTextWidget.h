#pragma once
// EntryTextWidget: a text child that shows the entry data set on it: after each SetEntryData its
// next frame places the text (when it sits in a free slot), sets its font size, text and colour
// and shows it; a pending entry event is raised once. Game thread only.
#include <cstdint>

#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"

struct EntryTextData {
  WideText Text;
  LinearColour Colour;
  float SlotPlacement[4] = {0, 0, 0, 0};  // position x, y, size x, y
  int32_t FontSize = 20;
  uint8_t Wrap = 0;  // non-zero: the text wraps to its slot's width
};

class EntryTextWidget : public GameWidgetBase {
  GW_CLASS(EntryTextWidget, GameWidgetBase)

 public:
  static inline const char* const kTextName = "EntryText";  // our choice
  static inline const ScriptEvent<void()> EntryEvent{"EntryEvent"};

  void SetEntryData(const EntryTextData& data);
  void ApplyEntryData();
  TextWidget* GetTextChild();
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  WeakObjectPtr<TextWidget> TextChild;
  uint8_t EventPending = 0;
  uint8_t EntryChanged = 0;
  EntryTextData Entry;
};
