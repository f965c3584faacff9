#pragma once
// The segment bars of the in-game display: a base with the fade and auto-hide settings, the bar
// that lights its segments one after another, and a variant. Their show and fill operations
// belong to the in-game display's menus; these are the classes with their defaults.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/world/TimerHandle.h"

class SegmentBarBase : public GameWidgetBase {
  GW_CLASS(SegmentBarBase, GameWidgetBase)

 public:
  float FadeTimePerUnit = 2.0f;  // seconds per unit of opacity change
  int32_t FirstCount = 0;
  int32_t SecondCount = 0;
  bool Shown = false;
  float AutoHideDelay = -1.0f;  // negative: no automatic hiding
  TimerHandle HideTimer;
};

class SegmentBar : public SegmentBarBase {
  GW_CLASS(SegmentBar, SegmentBarBase)

 public:
  int32_t CurrentValue = 0;
  float SegmentDelay = 0.8f;  // between lighting two segments
  uint8_t SegmentMode = 0;
  float SecondDelay = -1.0f;
  DynamicArray<WeakObjectPtr<Widget>> Segments;
  int32_t LitCount = 0;
  uint8_t Filling = 0;
};

class SegmentBarVariant : public SegmentBarBase {
  GW_CLASS(SegmentBarVariant, SegmentBarBase)

 public:
  uint8_t VariantMode = 0;
};
