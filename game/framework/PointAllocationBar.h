#pragma once
// PointAllocationBar: a bar of slots that shows how many points are given to one thing; sibling
// bars may draw on one shared pool of points. The pool's lifetime is shared by the bars that
// hold it, so a bar never reads a pool whose owner is gone.
#include <cstdint>
#include <memory>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/ScriptEvent.h"

struct PointSlotRecord {
  int32_t Index = 0;
  uint8_t Filled = 0;
};

class PointAllocationBar : public GameWidgetBase {
  GW_CLASS(PointAllocationBar, GameWidgetBase)

 public:
  // Raised with a copy of a slot after its filled flag changed.
  static inline const ScriptEvent<void(PointSlotRecord)> SlotChangedEvent{"SlotChangedEvent", {"Slot"}};

  // The value becomes the request, at least Minimum, at most SlotCount; with a pool the points
  // given come from it, and a request the pool cannot cover leaves the value as it is. The
  // slots then follow.
  void SetValue(int32_t requested);
  // Each slot below Value is filled, the others empty; each change raises SlotChangedEvent, in
  // slot order.
  void RefreshSlots();
  // Shares the pool with the bar (null: the bar draws on no pool).
  void SetPool(std::shared_ptr<int32_t> pool) { Pool = std::move(pool); }

  int32_t SlotCount = 5;  // our default: five slots
  DynamicArray<PointSlotRecord> Slots;
  int32_t Value = 0;
  int32_t Minimum = 0;
  std::shared_ptr<int32_t> Pool;
};
