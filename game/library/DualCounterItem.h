#pragma once
// DualCounterItem: a level counter display with two counters, each kept between 0 and its
// maximum. The second maximum is set from the level's counter (at most the number of the level's
// labelled parts); filling the second counter raises the filled event.
#include <cstdint>

#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class DualCounterItem : public Actor {
  GW_CLASS(DualCounterItem, Actor)

 public:
  // The display's events: the first counter changed, the second counter filled up, the second
  // maximum was set from the level.
  static inline const ScriptEvent<void(int32_t)> OnFirstCounterChanged{"OnFirstCounterChanged", {"Value"}};
  static inline const ScriptEvent<void()> OnUsedUp{"OnUsedUp"};
  static inline const ScriptEvent<void(int32_t)> OnCountersSetUp{"OnCountersSetUp", {"SecondMax"}};

  int32_t FirstCounter = 0;
  int32_t FirstMax = 0;
  int32_t SecondCounter = 0;
  int32_t SecondMax = 0;
  int32_t ChangeEvents = 0;  // raised events, counted
  int32_t FilledEvents = 0;
  int32_t SetUpEvents = 0;

  void AddToFirstCounter(int32_t amount);
  void AddToSecondCounter(int32_t amount);
  int32_t GetSecondCounterMax() const { return SecondMax; }
  float GetSecondCounterFraction() const { return SecondMax > 0 ? float(SecondCounter) / float(SecondMax) : 0.0f; }
  // The first counter's share of its maximum; 0 for a maximum of 0 or below, which data may set.
  float GetFirstCounterFraction() const { return FirstMax > 0 ? float(FirstCounter) / float(FirstMax) : 0.0f; }
  // Raises OnUsedUp (script-callable).
  void RaiseUsedUp();
  // For a value above 0: the second maximum = min(value, the level's labelled parts).
  void RaiseEventIntA(int32_t value);
};
