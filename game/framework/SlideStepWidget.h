#pragma once
// SlideStepWidget: slides its placed children toward their target places and sizes. Each step
// moves every entry's position and size by x times the rate of the way left (at most all of
// it); once the first entry is within the arrival distance of its target place, the target
// object hears the arrival event. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"

class FreePlacementSlot;

struct SlideEntry {
  WeakObjectPtr<FreePlacementSlot> Slot;
  WidgetVector2 TargetPosition;
  WidgetVector2 TargetSize;
};

class SlideStepWidget : public GameWidgetBase {
  GW_CLASS(SlideStepWidget, GameWidgetBase)

 public:
  // Our choices: the arrival distance and the event's name.
  static constexpr float kArrivalDistance = 2.0f;
  static inline const ScriptEvent<void()> ArrivedEvent{"SlideArrivedEvent"};
  void SlideStep(float x);

  DynamicArray<SlideEntry> Entries;
  float Rate = 1.0f;
  WeakObjectRef TargetObject;
};
