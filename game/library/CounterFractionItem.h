#pragma once
// CounterFractionItem: a game actor that counts up to a maximum (3 unless the data says
// otherwise) and reports how far it is; its counted objects are listed beside the count.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameActorBase.h"
#include "runtime/object/WeakObjectPtr.h"

class CounterFractionItem : public GameActorBase {
  GW_CLASS(CounterFractionItem, GameActorBase)

 public:
  int32_t CounterMax = 3;
  int32_t CounterCount = 0;  // plain: the data never sets it
  DynamicArray<WeakObjectPtr<ObjectBase>> CountedObjects;

  // The count's share of the maximum; 0 for a maximum of 0 or below, which data may set.
  float GetCounterFraction() const {
    return CounterMax > 0 ? static_cast<float>(CounterCount) / static_cast<float>(CounterMax) : 0.0f;
  }
};
